// Readable test output for the core types.
#pragma once

#include <ostream>
#include <string>

#include "ui/core/ui_string.h"
#include "ui/platform/text_encoding.h"

namespace Nimbo {

inline std::string Printable(const wchar_t* text) {
  return text == nullptr ? "(null)" : "\"" + WideToUtf8(text) + "\"";
}

inline void PrintTo(const CUIString& s, std::ostream* os) {
  *os << Printable(s.Data());
}

}  // namespace Nimbo
