// libcurl's C boundary: owners of its objects, and a body sink whose write callback never
// throws and stops at a size limit. Every transfer of the application goes through these.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lumo {

// Frees whichever libcurl object it is given.
struct CurlDeleter {
  void operator()(CURL* curl) const;
  void operator()(CURLU* url) const;
  void operator()(curl_mime* mime) const;
  void operator()(curl_slist* list) const;
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlDeleter>;
using CurlHeaders = std::unique_ptr<curl_slist, CurlDeleter>;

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

// An address as libcurl reads it: the scheme in lower case ("https") and the host as
// written, IPv6 addresses in brackets ("[::1]").
struct UrlParts {
  std::string scheme;
  std::string host;
};
// Nothing when libcurl cannot read `url` as an absolute address.
std::optional<UrlParts> ReadUrlParts(const std::string& url);

}  // namespace lumo
