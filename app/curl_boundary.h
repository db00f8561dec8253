// libcurl's C boundary: owners of its objects, and a body sink whose write callback never
// throws and stops at a size limit. Every transfer of the application goes through these.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/base/unique_freed.h"

namespace lumo {

using CurlHandle = Nimbo::UniqueFreed<CURL, curl_easy_cleanup>;
using CurlUrl = Nimbo::UniqueFreed<CURLU, curl_url_cleanup>;
using CurlMime = Nimbo::UniqueFreed<curl_mime, curl_mime_free>;
using CurlHeaders = Nimbo::UniqueFreed<curl_slist, curl_slist_free_all>;

// A body received into memory, at most `limit` bytes of it.
struct BoundedBody {
  explicit BoundedBody(uint64_t maxBytes) : limit(maxBytes) {}
  std::string text;
  uint64_t limit;
};

// CURLOPT_WRITEFUNCTION for a BoundedBody given as CURLOPT_WRITEDATA. A piece that would
// take the body past its limit, or that finds no memory, fails the transfer
// (CURLE_WRITE_ERROR); nothing is thrown through libcurl.
size_t AppendToBoundedBody(char* data, size_t size, size_t count, void* body) noexcept;

// Refuses answers that announce more than `maxBytes` of body before any of it arrives
// (CURLE_FILESIZE_EXCEEDED). Bodies of unannounced length are for the write callback to
// count.
void RefuseAnnouncedBodiesOver(CURL* curl, uint64_t maxBytes);

// An address as libcurl reads it: the scheme in lower case ("https"), the host as
// written, IPv6 addresses in brackets ("[::1]"), and the port, the scheme's own when the
// address names none ("443").
struct UrlParts {
  std::string scheme;
  std::string host;
  std::string port;
};
// Nothing when libcurl cannot read `url` as an absolute address.
std::optional<UrlParts> ReadUrlParts(const std::string& url);

}  // namespace lumo
