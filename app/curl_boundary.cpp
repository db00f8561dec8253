/*
 * Gathers the libcurl pieces that the transfers share. There is a write callback that appends to a
 * BoundedBody until its limit, and an option that refuses bodies announced as larger than that
 * limit. There is also a parser that splits an address into scheme, host and port through an owned
 * CURLU.
 */
#include "app/curl_boundary.h"

#include <algorithm>
#include <limits>

namespace lumo {

size_t AppendToBoundedBody(char* data, size_t size, size_t count, void* sink) noexcept {
  auto* body = static_cast<BoundedBody*>(sink);
  size_t n = size * count;  // libcurl always passes size 1
  // The first test keeps the subtraction from wrapping. With limit 10 and 8 bytes held, a 3-byte
  // piece fails because 3 > 2, while a 2-byte piece fills the body exactly.
  if (body->text.size() > body->limit || n > body->limit - body->text.size()) return 0;
  try {
    body->text.append(data, n);
  } catch (...) {
    return 0;
  }
  return n;
}

void RefuseAnnouncedBodiesOver(CURL* curl, uint64_t maxBytes) {
  // curl_off_t is signed, so a maxBytes above its largest value is clamped instead of turning
  // negative in the cast.
  constexpr uint64_t kLargest = std::numeric_limits<curl_off_t>::max();
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(std::min(maxBytes, kLargest)));
}

std::optional<UrlParts> ReadUrlParts(const std::string& url) {
  CurlUrl parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  auto part = [&parsed](CURLUPart which, unsigned flags = 0) -> std::optional<std::string> {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), which, &text, flags) != CURLUE_OK) return std::nullopt;
    std::string copy = text;
    curl_free(text);
    return copy;
  };
  std::optional<std::string> scheme = part(CURLUPART_SCHEME);
  std::optional<std::string> host = part(CURLUPART_HOST);
  // CURLU_DEFAULT_PORT supplies the scheme's port when the address names none; a port libcurl
  // cannot give becomes empty text and is not a failure.
  std::optional<std::string> port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host) return std::nullopt;
  return UrlParts{std::move(*scheme), std::move(*host), port.value_or("")};
}

}  // namespace lumo
