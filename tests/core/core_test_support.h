// Test helpers for the core: readable output, a scratch folder, file bytes and zip
// archives made on the spot.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "ui/base/text_encoding.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

inline std::string Printable(const wchar_t* text) {
  return text == nullptr ? "(null)" : "\"" + WideToUtf8(text) + "\"";
}

inline void PrintTo(const CUIString& s, std::ostream* os) {
  *os << Printable(s.Data());
}

using test_support::TempFolder;

std::string ReadFileBytes(const std::string& path);

struct ZipFixtureEntry {
  std::string name;
  std::string data;
  bool deflate = true;
};

// Writes a zip archive of entries, in order. Returns false when minizip fails.
bool WriteZip(const std::string& path, const std::vector<ZipFixtureEntry>& entries);

}  // namespace Nimbo
