# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
# Private fonts: fontconfig application fonts, and telling Pango's font map about them.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET pangoft2 fontconfig)
# GTK brings GIO (opening links); WebKitGTK is the browser of the gtk backend.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET libcjson)
# nlohmann's JSON, header-only: its event reader lets a catalogue answer be read without
# building all of it.
find_package(nlohmann_json 3.9 REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# QR codes on the share poster.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
# giflib: the frames of animated GIFs.
find_package(GIF REQUIRED)

# stb_image is header-only; Debian puts it under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb_image INTERFACE)
target_include_directories(stb_image SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# cpp-httplib: only the demo server uses it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
