// Conversions between the text encodings of the layers: UTF-8 (application, GTK,
// network), wide text (the framework; UTF-32 here) and the ANSI code page, which is
// GBK (code page 936) on every platform we run on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Nimbo {

// Invalid UTF-8 sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);

// Characters that are not valid code points (lone surrogates, values above U+10FFFF)
// become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

// Wide text to GBK. A character GBK cannot hold becomes "?". A null text gives nothing.
std::optional<std::string> WideToAnsi(const wchar_t* text);
std::string WideToAnsi(std::wstring_view text);

// UTF-8 to GBK, through wide text; the same replacement rules.
std::string Utf8ToAnsi(std::string_view text);

// GBK to wide text; an invalid byte sequence becomes U+FFFD.
std::wstring AnsiToWide(std::string_view text);

}  // namespace Nimbo
