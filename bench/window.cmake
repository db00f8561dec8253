# Nimbo's paint manager: mouse moves through HandleWindowMessage, and one WM_PAINT of a
# window-sized decorated tree against one plain frame-sized copy.
lumo_add_benchmark(window_paint_manager_bench
  SOURCES paint_manager_bench.cpp
  LIBRARIES nimbo)
