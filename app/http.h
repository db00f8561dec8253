// Plain HTTP(S) GET transfers: a whole body into memory, or into a file.
//
// Only http and https are spoken, redirects included, and a transfer that starts on https
// is never redirected to http; TLS peers are always verified against the system's CA
// store. A text transfer answered with an error status (400 and above) gives no body; a
// file transfer keeps whatever the server sent. A transfer that fails part-way (reset,
// cut short, timed out, over its size limit) gives no body and no file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/settings.h"

namespace lumo {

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
};

// The whole body of `url`, or nothing when the transfer fails or the body is empty. When
// the answer has a Last-Modified header and `lastModified` is given, its value is stored
// there. `connectTimeoutSeconds` 0 keeps the default connect time-out; the body may be
// as long as the max_answer_bytes setting.
std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       long connectTimeoutSeconds);
std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       const HttpLimits& limits);

// Saves the body of `url` into the file `path`, replacing it. The file appears whole or
// not at all (an empty body makes an empty file). False when the transfer fails or the
// file cannot be written; an existing file is then left as it was. The long form takes
// the size limit from the max_picture_bytes setting.
bool HttpDownloadFile(const std::string& url, const std::string& path, long connectTimeoutSeconds);
bool HttpDownloadFile(const std::string& url, const std::string& path, const HttpLimits& limits);

}  // namespace lumo
