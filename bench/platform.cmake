# Nimbo's platform layer on the headless backend: the message loop's cost per message,
# the wake-up of a blocked loop by another thread, and a full-window paint.
lumo_add_benchmark(platform_queue_bench
  SOURCES platform_queue_bench.cpp
  LIBRARIES nimbo_platform)
