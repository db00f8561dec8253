// Plain HTTP(S) GET transfers: a whole body into memory, or into a file.
//
// Only http and https are spoken, redirects included; TLS peers are always verified
// against the system's CA store. The HTTP status is not examined: an error page is a body
// like any other. A transfer that fails part-way (reset, cut short, timed out) gives no
// body and no file.
#pragma once

#include <optional>
#include <string>

namespace lumo {

// How long a transfer may take. A connect time-out of 0 means the default.
struct HttpLimits {
  long connectSeconds = 10;
  long totalSeconds = 60;
};

// The whole body of `url`, or nothing when the transfer fails or the body is empty. When
// the answer has a Last-Modified header and `lastModified` is given, its value is stored
// there. `connectTimeoutSeconds` 0 keeps the default connect time-out.
std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       long connectTimeoutSeconds);
std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       const HttpLimits& limits);

// Saves the body of `url` into the file `path`, replacing it. The file appears whole or
// not at all (an empty body makes an empty file). False when the transfer fails or the
// file cannot be written; an existing file is then left as it was.
bool HttpDownloadFile(const std::string& url, const std::string& path, long connectTimeoutSeconds);
bool HttpDownloadFile(const std::string& url, const std::string& path, const HttpLimits& limits);

}  // namespace lumo
