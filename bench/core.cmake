# Nimbo's core: parsing skin markup, and the name lookups every skin load and layout makes.
lumo_add_benchmark(core_markup_bench
  SOURCES core_markup_bench.cpp
  LIBRARIES nimbo_core)
