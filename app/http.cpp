#include "app/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "app/curl_boundary.h"
#include "app/curl_global.h"
#include "app/log.h"
#include "app/settings.h"

namespace lumo {
namespace {

// The pictures a download may save: the content type that announces each and the first
// bytes every file of that kind starts with.
struct PictureKind {
  std::string_view contentType;
  bool (*startsRight)(std::string_view head);
};

constexpr PictureKind kPictureKinds[] = {
    {"image/jpeg", [](std::string_view head) { return head.starts_with("\xFF\xD8\xFF"); }},
    {"image/png",
     [](std::string_view head) {
       return head.starts_with(std::string_view("\x89PNG\r\n\x1A\n", 8));
     }},
    {"image/gif",
     [](std::string_view head) {
       return head.starts_with("GIF87a") || head.starts_with("GIF89a");
     }},
    {"image/webp",
     [](std::string_view head) {
       return head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP";
     }},
};
constexpr size_t kSignatureBytes = 12;  // enough for every kind above

// The kind `contentType` announces ("image/png; x=y" included, in any case); null for
// anything else.
const PictureKind* AnnouncedPicture(const char* contentType) {
  if (contentType == nullptr) return nullptr;
  std::string_view type(contentType);
  type = type.substr(0, type.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
    type.remove_suffix(1);
  for (const PictureKind& kind : kPictureKinds) {
    bool same = type.size() == kind.contentType.size() &&
                std::equal(type.begin(), type.end(), kind.contentType.begin(), [](char a, char b) {
                  return std::tolower(static_cast<unsigned char>(a)) == b;
                });
    if (same) return &kind;
  }
  return nullptr;
}

// A download on its way into a file: the descriptor, how much of the limit is used, and
// the first bytes, which must be those of the picture the answer announced.
struct FileSink {
  CURL* curl;
  int fd;
  uint64_t written;
  uint64_t limit;
  std::string head;
};

// Whether the answer so far may still be the picture it claims to be: a success status,
// a picture type, and first bytes of that type (once there are enough to tell, or the
// body has ended).
bool StillAPicture(const FileSink& file, bool ended) {
  long status = 0;
  curl_easy_getinfo(file.curl, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return false;
  const char* type = nullptr;
  curl_easy_getinfo(file.curl, CURLINFO_CONTENT_TYPE, &type);
  const PictureKind* kind = AnnouncedPicture(type);
  if (kind == nullptr) return false;
  if (!ended && file.head.size() < kSignatureBytes) return true;
  return kind->startsRight(file.head);
}

// Refuses a connection to an address only this machine or its network can reach once the
// transfer has begun at one the internet can: a server outside must not send the client
// inside. Checked on the address actually connected to, so no name trick gets past it.
struct AddressGuard {
  const std::function<bool(const std::string&)>* isPublic;
  std::optional<bool> startedPublic;
};

int CheckPeerAddress(void* guardPointer, char* peerAddress, char*, int, int) noexcept {
  auto* guard = static_cast<AddressGuard*>(guardPointer);
  bool isPublic = false;
  try {
    isPublic = (*guard->isPublic)(peerAddress);
  } catch (...) {
    return CURL_PREREQFUNC_ABORT;
  }
  if (!guard->startedPublic) guard->startedPublic = isPublic;
  if (*guard->startedPublic && !isPublic) return CURL_PREREQFUNC_ABORT;
  return CURL_PREREQFUNC_OK;
}

HttpLimits LimitsFor(long connectTimeoutSeconds, uint64_t maxBodyBytes) {
  HttpLimits limits;
  if (connectTimeoutSeconds > 0) limits.connectSeconds = connectTimeoutSeconds;
  limits.maxBodyBytes = maxBodyBytes;
  return limits;
}

// An easy handle for a plain GET of `url` that hands the body to `write` with `sink` and
// the peer addresses to `guard`; null when libcurl cannot take the transfer. Proxies come
// from the environment, as for the desktop's other web traffic.
CurlHandle OpenTransfer(const std::string& url, const HttpLimits& limits, curl_write_callback write,
                        void* sink, AddressGuard& guard) {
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
            curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, CheckPeerAddress) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_PREREQDATA, &guard) == CURLE_OK;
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

// Returning less than `size` makes libcurl abort the transfer: a failed write, a body
// past the limit, or one that is not the picture announced.
size_t WriteToFile(char* data, size_t, size_t size, void* sink) noexcept {
  auto* file = static_cast<FileSink*>(sink);
  if (file->written > file->limit || size > file->limit - file->written) return 0;
  if (file->head.size() < kSignatureBytes) {
    file->head.append(data, std::min(size, kSignatureBytes - file->head.size()));
    if (!StillAPicture(*file, false)) return 0;
  }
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

// IPv4 address in host order, and prefix length.
struct Ipv4Block {
  uint32_t start;
  int bits;
};

bool IsPublicIpv4(uint32_t address) {
  static constexpr Ipv4Block kNotPublic[] = {
      {0x00000000, 8},   // "this network"
      {0x0A000000, 8},   // private
      {0x64400000, 10},  // shared address space (carrier NAT)
      {0x7F000000, 8},   // loopback
      {0xA9FE0000, 16},  // link-local
      {0xAC100000, 12},  // private
      {0xC0000000, 24},  // protocol assignments
      {0xC0000200, 24},  // documentation
      {0xC0A80000, 16},  // private
      {0xC6120000, 15},  // benchmarking
      {0xC6336400, 24},  // documentation
      {0xCB007100, 24},  // documentation
      {0xE0000000, 4},   // multicast
      {0xF0000000, 4},   // reserved, broadcast
  };
  for (const Ipv4Block& block : kNotPublic) {
    uint32_t mask = ~uint32_t{0} << (32 - block.bits);
    if ((address & mask) == block.start) return false;
  }
  return true;
}

bool IsPublicIpv6(const in6_addr& address) {
  const uint8_t* b = address.s6_addr;
  if (IN6_IS_ADDR_V4MAPPED(&address) || IN6_IS_ADDR_V4COMPAT(&address)) {
    return IsPublicIpv4(uint32_t{b[12]} << 24 | uint32_t{b[13]} << 16 | uint32_t{b[14]} << 8 |
                        b[15]);
  }
  if (IN6_IS_ADDR_UNSPECIFIED(&address) || IN6_IS_ADDR_LOOPBACK(&address) ||
      IN6_IS_ADDR_MULTICAST(&address) || IN6_IS_ADDR_LINKLOCAL(&address) ||
      IN6_IS_ADDR_SITELOCAL(&address)) {
    return false;
  }
  if ((b[0] & 0xFE) == 0xFC) return false;                                         // unique-local
  if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8) return false;  // docs
  if (b[0] == 0x00 && b[1] == 0x64 && b[2] == 0xFF && b[3] == 0x9B) return false;  // NAT64
  return (b[0] & 0xE0) == 0x20;  // only global unicast is handed out
}

}  // namespace

bool IsPublicAddress(const std::string& address) {
  in_addr v4{};
  if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) return IsPublicIpv4(ntohl(v4.s_addr));
  in6_addr v6{};
  if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) return IsPublicIpv6(v6);
  return false;
}

std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       long connectTimeoutSeconds) {
  return HttpGetText(url, lastModified,
                     LimitsFor(connectTimeoutSeconds, AppSettings().maxAnswerBytes));
}

std::optional<std::string> HttpGetText(const std::string& url, std::string* lastModified,
                                       const HttpLimits& limits) {
  BoundedBody body(limits.maxBodyBytes);
  AddressGuard guard{&limits.isPublicAddress, std::nullopt};
  CurlHandle curl = OpenTransfer(url, limits, AppendToBoundedBody, &body, guard);
  const CURLcode result = curl ? curl_easy_perform(curl.get()) : CURLE_FAILED_INIT;
  long status = 0;
  if (curl) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  LogTransfer("GET", url, status,
              result != CURLE_OK ? curl_easy_strerror(result)
              : status >= 400    ? "error status"
                                 : "");
  // An error page is not the answer asked for: read as one, a failing catalogue would
  // look like an empty one and the page would offer no retry.
  if (result != CURLE_OK || status >= 400) return std::nullopt;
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

  AddressGuard guard{&limits.isPublicAddress, std::nullopt};
  FileSink sink{nullptr, fd, 0, limits.maxBodyBytes, {}};
  CurlHandle curl = OpenTransfer(url, limits, WriteToFile, &sink, guard);
  sink.curl = curl.get();
  bool ok = curl != nullptr && curl_easy_perform(curl.get()) == CURLE_OK &&
            StillAPicture(sink, true);  // also for bodies shorter than a signature
  long status = 0;
  if (curl) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  LogTransfer("GET", url, status, ok ? "" : "picture not saved");
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(partial.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(partial.c_str());
  return ok;
}

}  // namespace lumo
