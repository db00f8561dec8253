# Nimbo's containers: one layout pass over nested box layouts.
lumo_add_benchmark(container_layout_bench
  SOURCES container_layout_bench.cpp
  LIBRARIES nimbo_controls)
