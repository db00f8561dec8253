#include "app/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "app/curl_boundary.h"
#include "app/curl_global.h"
#include "app/settings.h"

namespace lumo {
namespace {

// A download on its way into a file: the descriptor and how much of the limit is used.
struct FileSink {
  int fd;
  uint64_t written;
  uint64_t limit;
};

HttpLimits LimitsFor(long connectTimeoutSeconds, uint64_t maxBodyBytes) {
  HttpLimits limits;
  if (connectTimeoutSeconds > 0) limits.connectSeconds = connectTimeoutSeconds;
  limits.maxBodyBytes = maxBodyBytes;
  return limits;
}

// An easy handle for a plain GET of `url` that hands the body to `write` with `sink`;
// null when libcurl cannot take the transfer.
CurlHandle OpenTransfer(const std::string& url, const HttpLimits& limits, curl_write_callback write,
                        void* sink) {
  if (!EnsureCurlGlobalInit()) return nullptr;
  // Addresses come from catalogue answers: never let one read a local file or reach
  // anything but a web server, and never let a redirect take an https transfer to http.
  std::optional<UrlParts> parts = ReadUrlParts(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return nullptr;
  const char* redirectProtocols = parts->scheme == "https" ? "https" : "http,https";
  CurlHandle curl(curl_easy_init());
  if (!curl) return nullptr;
  CURL* h = curl.get();
  bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols) == CURLE_OK;
  if (!ok) return nullptr;
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!limits.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, limits.caFile.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we run on workers
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.totalSeconds);
  RefuseAnnouncedBodiesOver(h, limits.maxBodyBytes);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, sink);
  return curl;
}

// Returning less than `size` makes libcurl abort the transfer: a failed write, or a body
// past the limit.
size_t WriteToFile(char* data, size_t, size_t size, void* sink) noexcept {
  auto* file = static_cast<FileSink*>(sink);
  if (file->written > file->limit || size > file->limit - file->written) return 0;
  size_t written = 0;
  while (written < size) {
    ssize_t n = ::write(file->fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    written += static_cast<size_t>(n);
  }
  file->written += size;
  return size;
}

}  // namespace

std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       long connectTimeoutSeconds) {
  return HttpGetText(url, lastModified,
                     LimitsFor(connectTimeoutSeconds, AppSettings().maxAnswerBytes));
}

std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       const HttpLimits& limits) {
  BoundedBody body(limits.maxBodyBytes);
  CurlHandle curl = OpenTransfer(url, limits, AppendToBoundedBody, &body);
  if (!curl || curl_easy_perform(curl.get()) != CURLE_OK) return std::nullopt;
  // An error page is not the answer asked for: read as one, a failing catalogue would
  // look like an empty one and the page would offer no retry.
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return std::nullopt;
  curl_header* header = nullptr;
  if (lastModified != nullptr &&
      curl_easy_header(curl.get(), "Last-Modified", 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
    *lastModified = header->value;
  }
  if (body.text.empty()) return std::nullopt;
  return std::move(body.text);
}

bool HttpDownloadFile(const std::string& url, const std::string& path, long connectTimeoutSeconds) {
  return HttpDownloadFile(url, path,
                          LimitsFor(connectTimeoutSeconds, AppSettings().maxPictureBytes));
}

bool HttpDownloadFile(const std::string& url, const std::string& path, const HttpLimits& limits) {
  // The body goes to a private file beside the target and replaces it only when whole, so
  // a reader never sees half a picture and two downloads of one file cannot mix.
  std::string partial = path + ".part-XXXXXX";
  int fd = ::mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return false;

  FileSink sink{fd, 0, limits.maxBodyBytes};
  CurlHandle curl = OpenTransfer(url, limits, WriteToFile, &sink);
  bool ok = curl != nullptr;
  if (ok) {
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");  // pictures are fetched directly
    ok = curl_easy_perform(curl.get()) == CURLE_OK;
  }
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(partial.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(partial.c_str());
  return ok;
}

}  // namespace lumo
