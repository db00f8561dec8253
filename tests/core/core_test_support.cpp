/*
 * Reads a file's bytes whole and writes test zip archives with minizip, one entry per fixture item
 * in the given order, each either deflated or stored.
 */
#include "tests/core/core_test_support.h"

#include <zip.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

namespace Nimbo {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteZip(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipFixtureEntry& entry : entries) {
    zip_fileinfo info{};
    // Method 0 stores the entry uncompressed; the negative window bits give the raw deflate stream
    // that zip entries hold.
    int method = entry.deflate ? Z_DEFLATED : 0;
    int level = entry.deflate ? Z_DEFAULT_COMPRESSION : 0;
    // Once a step fails, the && skips writing the remaining entries, but the archive is still
    // closed below.
    ok = ok &&
         zipOpenNewFileInZip3(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                              nullptr, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) ==
             ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace Nimbo
