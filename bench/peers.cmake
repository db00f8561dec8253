# Benchmarks against the peers bench/compare.sh sets Lumo beside.
find_package(pugixml REQUIRED)
# Skin markup parsing against pugixml on the same 5 MB skin, UTF-8 and UTF-16.
lumo_add_benchmark(markup_peer_bench
  SOURCES markup_peer_bench.cpp
  LIBRARIES nimbo_core pugixml::pugixml)
# The bare GTK + WebKitGTK program Lumo's start-up and memory are measured against. The
# framework's header-only holders are all it takes of Lumo.
add_executable(bare_webkit_host bare_webkit_host.cpp)
target_include_directories(bare_webkit_host PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bare_webkit_host PRIVATE PkgConfig::GTK3 PkgConfig::WEBKIT)
# Frames of the real main window from the shipped skin: a hover and a whole window.
lumo_add_benchmark(main_window_frame_bench
  SOURCES main_window_frame_bench.cpp
  LIBRARIES lumo_app)
lumo_embed_resources(main_window_frame_bench RESOURCES IDR_ZIPRES ZIPRES "${LUMO_SKIN_ZIP}")
add_dependencies(main_window_frame_bench lumo_skin_zip)
