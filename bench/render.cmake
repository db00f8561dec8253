# Nimbo's render engine: a whole window frame of nine-grid images, fills and text,
# against one plain copy of a frame-sized surface (the memory-bandwidth floor).
lumo_add_benchmark(render_frame_bench
  SOURCES render_frame_bench.cpp
  LIBRARIES lumo_test_render)

# Markup text laid out and drawn: long Chinese paragraphs and lines, and a character
# under thousands of combining accents.
lumo_add_benchmark(render_markup_bench
  SOURCES render_markup_bench.cpp
  LIBRARIES lumo_test_render)
