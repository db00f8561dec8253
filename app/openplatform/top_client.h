// TopClient: signs Open Platform requests with the app secret and posts them to the
// gateway. The secret is held only to sign; it is never logged or sent.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/openplatform/top_param_list.h"
#include "app/openplatform/top_request.h"
#include "app/openplatform/top_response.h"
#include "app/settings.h"

namespace lumo {

// The signing text: the secret, every name immediately followed by its value in list
// order, the secret again.
std::string TopSigningText(const TopParamList& params, std::string_view appSecret);

// Whether requests signed with the secret may go to `url`: https, or http to a loopback
// host (127.0.0.0/8, [::1], localhost).
bool IsAllowedGatewayUrl(const std::string& url);

class TopClient {
 public:
  static constexpr std::chrono::seconds kDefaultTimeout{15};

  TopClient(std::string gatewayUrl, std::string appKey, std::string appSecret);
  TopClient(const TopClient&) = delete;
  TopClient& operator=(const TopClient&) = delete;

  // Certificates to verify https gateways with instead of the system store. Peers are
  // verified either way.
  void SetCaFile(std::string path) { caFile_ = std::move(path); }
  // Limit for a whole transfer, connecting included; kDefaultTimeout unless set.
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // Longest answer taken; a longer one fails the transfer. kMaxGatewayAnswerBytes unless set.
  void SetMaxAnswerBytes(uint64_t maxBytes) { maxAnswerBytes_ = maxBytes; }

  // Signs and posts `request`; the caller owns the answer. A failed transfer gives
  // code TopResponse::kTransferErrorBase + the libcurl error and nothing else; a gateway
  // address IsAllowedGatewayUrl refuses gives the libcurl error for an unsupported
  // protocol, and nothing is sent.
  TopResponse Execute(const TopRequest& request,
                      std::optional<std::string_view> session = std::nullopt) const;

  // The form Execute sends: the request's parameters and the system parameters for
  // `timestamp`, sorted by name, then "sign".
  TopParamList SignedParams(const TopRequest& request, std::optional<std::string_view> session,
                            std::string_view timestamp) const;

 private:
  std::string gatewayUrl_;
  std::string appKey_;
  std::string appSecret_;
  std::string caFile_;
  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  uint64_t maxAnswerBytes_ = kMaxGatewayAnswerBytes;
};

}  // namespace lumo
