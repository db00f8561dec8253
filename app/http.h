// Plain HTTP(S) GET transfers: a whole body into memory, or into a file.
//
// Only http and https are spoken, redirects included; a transfer that starts on https
// is never redirected to http, nor one that starts at an address the internet can reach
// to one it cannot (IsPublicAddress). TLS peers are always verified against the system's
// CA store. Proxies are taken from the environment (http_proxy, https_proxy, no_proxy).
// A transfer answered with an error status (400 and above) gives no body and no file. A
// file transfer saves only pictures: a JPEG, PNG, GIF or WebP content type and first bytes
// of that kind. A transfer that fails part-way (reset, cut short, timed out, over its
// size limit) gives no body and no file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/settings.h"

namespace lumo {

// Whether the numeric IPv4 or IPv6 `address` is one the internet can reach: not loopback,
// private, shared (carrier NAT), link-local, unique-local, multicast, unspecified or
// reserved, nor an IPv4 address of those kinds written as IPv6.
bool IsPublicAddress(const std::string& address);

// How long a transfer may take and how large its body may be. A connect time-out of 0
// means the default.
struct HttpLimits {
  long connectSeconds = 10;
  long totalSeconds = 60;
  // A longer body, announced or received, fails the transfer.
  uint64_t maxBodyBytes = kDefaultMaxAnswerBytes;
  // Certificates to verify https peers with instead of the system store; peers are
  // verified either way.
  std::string caFile;
  // Tells the numeric addresses the internet can reach from those only this machine or
  // its network can; tests stand in their own.
  std::function<bool(const std::string& address)> isPublicAddress = IsPublicAddress;
};

// The whole body of `url`, or nothing when the transfer fails or the body is empty. When
// the answer has a Last-Modified header and `lastModified` is given, its value is stored
// there. `connectTimeoutSeconds` 0 keeps the default connect time-out; the body may be
// as long as the max_answer_bytes setting.
std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       long connectTimeoutSeconds);
std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       const HttpLimits& limits);

// Saves the picture at `url` into the file `path`, replacing it (a link of that name is
// replaced, never followed). The file appears whole or not at all. False when the
// transfer fails, the answer is not a picture or the file cannot be written (a full
// disk); an existing file is then left as it was. The short form takes the size limit
// from the max_picture_bytes setting.
bool HttpDownloadFile(const std::string& url, const std::string& path, long connectTimeoutSeconds);
bool HttpDownloadFile(const std::string& url, const std::string& path, const HttpLimits& limits);

}  // namespace lumo
