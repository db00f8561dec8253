/*
 * Opens a link through the platform backend, but only after checking that it has an RFC 3986
 * scheme and no control characters.
 */
#include "ui/platform/shell.h"

#include <algorithm>
#include <string>

#include "ui/platform/platform_backend.h"

namespace Nimbo {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// RFC 3986: a scheme is a letter followed by letters, digits, "+", "-" or ".".
bool HasScheme(std::string_view uri) {
  const size_t colon = uri.find(':');
  // A text with no colon, a colon first, or a first character that is not a letter has no scheme.
  if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(uri[0])) return false;
  return std::all_of(uri.begin() + 1, uri.begin() + colon, [](char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

bool HasControlCharacters(std::string_view uri) {
  return std::any_of(uri.begin(), uri.end(), [](char c) {
    // Bytes 0x80 and above, as in UTF-8 text, pass; only C0 controls and DEL are rejected.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

bool ShellOpenLink(std::string_view uri) {
  if (!HasScheme(uri) || HasControlCharacters(uri)) return false;
  return CurrentPlatformBackend().OpenUri(std::string(uri));
}

}  // namespace Nimbo
