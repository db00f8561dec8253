# Nimbo's skin builder: markup to a control tree.
lumo_add_benchmark(builder_skin_bench
  SOURCES builder_skin_bench.cpp
  LIBRARIES nimbo)
