#include "ui/base/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace Nimbo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr wchar_t kReplacementWide = 0xFFFD;

bool IsValidCodePoint(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// One iconv conversion descriptor per call keeps this safe from any thread.
class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvConverter() {
    if (Ok()) iconv_close(cd_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns the bytes it could not start (left in input).
  size_t Convert(const char** input, size_t* inputLeft, std::string* out) {
    char buffer[1024];
    while (*inputLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd_, const_cast<char**>(input), inputLeft, &outPtr, &outLeft);
      out->append(buffer, outPtr - buffer);
      if (rc != static_cast<size_t>(-1)) break;
      if (errno != E2BIG) break;
    }
    return *inputLeft;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
  // No sequence makes more than one character, so one reservation holds the text. It is
  // written through a small buffer kept in the cache: sizing the string up front would
  // write all of it twice.
  std::wstring out;
  out.reserve(text.size());
  wchar_t chunk[1024];
  wchar_t* o = chunk;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (std::end(chunk) - o < 8) {
      out.append(chunk, static_cast<size_t>(o - chunk));
      o = chunk;
    }
    // Markup is mostly ASCII: eight bytes at a time while none has the high bit set.
    // Room for one more character is left after each step.
    while (end - p >= 8 && std::end(chunk) - o > 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if ((word & 0x8080808080808080ULL) != 0) break;
      for (int i = 0; i < 8; ++i)
        o[i] = p[i];
      o += 8;
      p += 8;
    }
    if (p == end) break;
    unsigned char lead = *p;
    if (lead < 0x80) {
      *o++ = lead;
      ++p;
      continue;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || end - p < length) {
      *o++ = kReplacementWide;
      ++p;
      continue;
    }
    char32_t c = lead & (0x7F >> length);
    int i = 1;
    for (; i < length && (p[i] & 0xC0) == 0x80; ++i)
      c = (c << 6) | (p[i] & 0x3F);
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (i < length || c < kSmallest[length] || !IsValidCodePoint(c)) {
      *o++ = kReplacementWide;
      p += i;
      continue;
    }
    *o++ = static_cast<wchar_t>(c);
    p += length;
  }
  out.append(chunk, static_cast<size_t>(o - chunk));
  return out;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    auto c = static_cast<char32_t>(w);
    if (!IsValidCodePoint(c)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string WideToAnsi(std::wstring_view text) {
  std::string out;
  IconvConverter converter("GBK", "WCHAR_T");
  if (!converter.Ok()) return std::string(text.size(), '?');
  const char* input = reinterpret_cast<const char*>(text.data());
  size_t inputLeft = text.size() * sizeof(wchar_t);
  // Whatever GBK cannot hold stops iconv at that character: write "?" and go on.
  while (converter.Convert(&input, &inputLeft, &out) > 0) {
    out.push_back('?');
    input += sizeof(wchar_t);
    inputLeft -= sizeof(wchar_t);
  }
  return out;
}

std::optional<std::string> WideToAnsi(const wchar_t* text) {
  if (text == nullptr) return std::nullopt;
  return WideToAnsi(std::wstring_view(text));
}

std::string Utf8ToAnsi(std::string_view text) {
  return WideToAnsi(Utf8ToWide(text));
}

std::wstring AnsiToWide(std::string_view text) {
  std::wstring out;
  IconvConverter converter("WCHAR_T", "GBK");
  if (!converter.Ok()) return out;
  const char* input = text.data();
  size_t inputLeft = text.size();
  std::string bytes;
  // Invalid or truncated sequences: one replacement character per byte skipped.
  while (converter.Convert(&input, &inputLeft, &bytes) > 0) {
    bytes.append(reinterpret_cast<const char*>(&kReplacementWide), sizeof(wchar_t));
    ++input;
    --inputLeft;
  }
  out.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  return out;
}

}  // namespace Nimbo
