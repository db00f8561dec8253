#include "app/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "app/curl_global.h"

namespace lumo {
namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

HttpLimits LimitsWithConnectTimeout(long connectTimeoutSeconds) {
  HttpLimits limits;
  if (connectTimeoutSeconds > 0) limits.connectSeconds = connectTimeoutSeconds;
  return limits;
}

// An easy handle for a plain GET of `url` that hands the body to `write` with `sink`;
// null when libcurl cannot take the transfer.
CurlHandle OpenTransfer(const std::string& url, const HttpLimits& limits, curl_write_callback write,
                        void* sink) {
  if (!EnsureCurlGlobalInit()) return nullptr;
  CurlHandle curl(curl_easy_init());
  if (!curl) return nullptr;
  CURL* h = curl.get();
  // Addresses come from catalogue answers: never let one read a local file or reach
  // anything but a web server.
  bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  if (!ok) return nullptr;
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we run on workers
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.totalSeconds);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, sink);
  return curl;
}

// Returning less than `size` makes libcurl abort the transfer: used when memory runs out.
size_t AppendToString(char* data, size_t, size_t size, void* sink) {
  try {
    static_cast<std::string*>(sink)->append(data, size);
    return size;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

size_t WriteToFile(char* data, size_t, size_t size, void* sink) {
  int fd = *static_cast<int*>(sink);
  size_t written = 0;
  while (written < size) {
    ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    written += static_cast<size_t>(n);
  }
  return size;
}

}  // namespace

std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       long connectTimeoutSeconds) {
  return HttpGetText(url, lastModified, LimitsWithConnectTimeout(connectTimeoutSeconds));
}

std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       const HttpLimits& limits) {
  std::string body;
  CurlHandle curl = OpenTransfer(url, limits, AppendToString, &body);
  if (!curl || curl_easy_perform(curl.get()) != CURLE_OK) return std::nullopt;
  curl_header* header = nullptr;
  if (lastModified != nullptr &&
      curl_easy_header(curl.get(), "Last-Modified", 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
    *lastModified = header->value;
  }
  if (body.empty()) return std::nullopt;
  return body;
}

bool HttpDownloadFile(const std::string& url, const std::string& path, long connectTimeoutSeconds) {
  return HttpDownloadFile(url, path, LimitsWithConnectTimeout(connectTimeoutSeconds));
}

bool HttpDownloadFile(const std::string& url, const std::string& path, const HttpLimits& limits) {
  // The body goes to a private file beside the target and replaces it only when whole, so
  // a reader never sees half a picture and two downloads of one file cannot mix.
  std::string partial = path + ".part-XXXXXX";
  int fd = ::mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return false;

  CurlHandle curl = OpenTransfer(url, limits, WriteToFile, &fd);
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
