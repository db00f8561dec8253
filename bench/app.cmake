# The catalogue's path from a catalogue answer to the page's script, against jsoncpp
# parsing the same answer alone.
lumo_add_benchmark(app_catalogue_bench
  SOURCES catalogue_bench.cpp
  LIBRARIES lumo_app lumo_demo_catalogue)
