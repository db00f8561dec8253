/*
 * Sends Open Platform requests to a gateway as signed multipart POST forms through libcurl.
 * Execute first checks the gateway address. It then builds the parameter list with SignedParams:
 * the request's parameters plus fixed protocol fields, sorted by name and signed with the MD5 of
 * TopSigningText. It turns that list and any file parameters into a form, adds the request's
 * headers and performs the transfer. A failure before or during the transfer becomes a TopResponse
 * carrying a curl error code; only a completed transfer is read as an answer.
 */
#include "app/openplatform/top_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>

#include <ctime>
#include <memory>

#include "app/curl_boundary.h"
#include "app/curl_global.h"
#include "app/log.h"
#include "app/openplatform/md5_digest.h"

namespace lumo {
namespace {

constexpr char kUserAgent[] = "top-sdk-c";
constexpr char kPartnerId[] = "topsdkcpp";

bool IsLoopbackHost(std::string host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr address;
    host = host.substr(1, host.size() - 2);
    return ::inet_pton(AF_INET6, host.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
  }
  in_addr address;
  if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
    return (ntohl(address.s_addr) >> 24) == 127;
  return ::strcasecmp(host.c_str(), "localhost") == 0;
}

// One field per text parameter in list order, then one per file parameter; null when a
// field cannot be built.
CurlMime BuildForm(CURL* curl, const TopParamList& params, const TopParamList& files) {
  CurlMime form(curl_mime_init(curl));
  if (!form) return nullptr;
  for (const TopParam& param : params) {
    curl_mimepart* part = curl_mime_addpart(form.get());
    if (part == nullptr || curl_mime_name(part, param.name.c_str()) != CURLE_OK ||
        curl_mime_data(part, param.value.data(), param.value.size()) != CURLE_OK) {
      return nullptr;
    }
  }
  for (const TopParam& file : files) {
    curl_mimepart* part = curl_mime_addpart(form.get());
    if (part == nullptr || curl_mime_name(part, file.name.c_str()) != CURLE_OK ||
        curl_mime_filedata(part, file.value.c_str()) != CURLE_OK) {
      return nullptr;
    }
  }
  return form;
}

// Null for an empty list; `ok` is cleared when a line cannot be added.
CurlHeaders BuildHeaders(const TopParamList& headers, bool& ok) {
  curl_slist* list = nullptr;
  ok = true;
  for (const TopParam& header : headers) {
    std::string line = header.name + ": " + header.value;
    curl_slist* extended = curl_slist_append(list, line.c_str());
    // On failure curl leaves the existing list untouched, so the lines added so far stay in `list`
    // and are returned with ok false.
    if (extended == nullptr) {
      ok = false;
      break;
    }
    list = extended;
  }
  return CurlHeaders(list);
}

std::string CurrentTimestamp() {
  // Whole seconds since the epoch, written in decimal.
  return std::to_string(static_cast<long>(std::time(nullptr)));
}

}  // namespace

std::string TopSigningText(const TopParamList& params, std::string_view appSecret) {
  std::string text;
  // Example: secret S with sorted parameters a=1 and b=2 gives "Sa1b2S".
  text.reserve(params.LengthSum() + 2 * appSecret.size());
  text += appSecret;
  for (const TopParam& param : params) {
    text += param.name;
    text += param.value;
  }
  text += appSecret;
  return text;
}

TopClient::TopClient(std::string gatewayUrl, std::string appKey, std::string appSecret)
    : gatewayUrl_(std::move(gatewayUrl)),
      appKey_(std::move(appKey)),
      appSecret_(std::move(appSecret)) {}

TopParamList TopClient::SignedParams(const TopRequest& request,
                                     std::optional<std::string_view> session,
                                     std::string_view timestamp) const {
  TopParamList params;
  for (const TopParam& param : request.Params())
    params.Add(param.name, param.value);
  params.Add("format", "json");
  params.Add("sign_method", "md5");
  if (session) params.Add("session", *session);
  params.Add("method", request.ApiName());
  params.Add("v", "2.0");
  params.Add("app_key", appKey_);
  params.Add("partner_id", kPartnerId);
  params.Add("timestamp", timestamp);
  // The list is sorted before signing, and "sign" is added afterwards, so the signature covers
  // every other field but never itself.
  params.SortByName();
  params.Add("sign", Md5UpperHex(TopSigningText(params, appSecret_)));
  return params;
}

bool IsAllowedGatewayUrl(const std::string& url) {
  std::optional<UrlParts> parts = ReadUrlParts(url);
  if (!parts) return false;
  return parts->scheme == "https" || (parts->scheme == "http" && IsLoopbackHost(parts->host));
}

TopResponse TopClient::Execute(const TopRequest& request,
                               std::optional<std::string_view> session) const {
  // The secret signs the form: never send it anywhere but a web server, and over the
  // network only encrypted.
  if (!IsAllowedGatewayUrl(gatewayUrl_))
    return TopResponse::FromTransferError(CURLE_UNSUPPORTED_PROTOCOL);
  // A failed global initialisation gives a null handle, which is reported as CURLE_FAILED_INIT.
  CurlHandle curl(EnsureCurlGlobalInit() ? curl_easy_init() : nullptr);
  if (!curl) return TopResponse::FromTransferError(CURLE_FAILED_INIT);

  TopParamList params = SignedParams(request, session, CurrentTimestamp());
  CurlMime form = BuildForm(curl.get(), params, request.FileParams());
  bool headersOk = false;
  CurlHeaders headers = BuildHeaders(request.Headers(), headersOk);
  // A form or header list that could not be built stops the request before anything is sent.
  if (!form || !headersOk) return TopResponse::FromTransferError(CURLE_FAILED_INIT);

  BoundedBody body(maxAnswerBytes_);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, gatewayUrl_.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Peers are always verified: against the configured certificates, else the system store.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes curl check that the certificate's name matches the host.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
  // Worker threads must not get signals from name resolution time-outs.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  RefuseAnnouncedBodiesOver(c, maxAnswerBytes_);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendToBoundedBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(c, CURLOPT_MIMEPOST, form.get());
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  CURLcode result = curl_easy_perform(c);
  long status = 0;
  // Stays 0 when no answer arrived, which LogTransfer prints as "no answer".
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // The form carries the keys and the signature; only the gateway's address is logged.
  LogTransfer("POST", gatewayUrl_, status, result != CURLE_OK ? curl_easy_strerror(result) : "");
  // A failed transfer is reported by its code before the body is looked at.
  if (result != CURLE_OK) return TopResponse::FromTransferError(result);
  return TopResponse::FromAnswer(body.text);
}

}  // namespace lumo
