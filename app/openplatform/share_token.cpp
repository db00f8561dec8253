/*
 * Asks the Open Platform gateway for a share token for a product link. One overload builds a
 * client from the application settings and hands it to the other. The other sends the request and
 * extracts the first result's "model" text. Any failure along the way yields an empty string.
 */
#include "app/openplatform/share_token.h"

#include <json/json.h>

#include <algorithm>

#include "app/json_text.h"
#include "app/settings.h"

namespace lumo {
namespace {

constexpr char kCreateTokenMethod[] = "taobao.tbk.tpwd.create";

// "model" of the answer's result JSON as text, or empty.
std::string ModelOf(const std::string& resultJson) {
  Json::Value result;
  if (!ParseJsonText(resultJson, result) || !result.isObject()) return {};
  const Json::Value model = result.get("model", Json::Value());
  // An absent or null model, or one that is an object or array, yields an empty string.
  if (model.isNull() || !model.isConvertibleTo(Json::stringValue)) return {};
  return model.asString();
}

}  // namespace

std::string CreateShareToken(const std::string& link, const std::string& logo,
                             const std::string& text, const std::string& userId) {
  const Settings& settings = AppSettings();
  TopClient client(settings.topGatewayUrl, settings.topAppKey, settings.topAppSecret);
  // The answer limit never exceeds kMaxGatewayAnswerBytes, however large the setting is.
  client.SetMaxAnswerBytes(std::min(settings.maxAnswerBytes, kMaxGatewayAnswerBytes));
  return CreateShareToken(client, link, logo, text, userId);
}

std::string CreateShareToken(const TopClient& client, const std::string& link,
                             const std::string& logo, const std::string& text,
                             const std::string& userId) {
  TopRequest request;
  request.SetApiName(kCreateTokenMethod);
  request.AddParam("user_id", userId);
  request.AddParam("text", text);
  request.AddParam("url", link);
  request.AddParam("logo", logo);
  request.AddParam("ext", "{}");

  TopResponse response = client.Execute(request);
  // A nonzero code or an empty result list means no token; only the first result is read.
  if (response.code != 0 || response.results.IsEmpty()) return {};
  return ModelOf(response.results[0].value);
}

}  // namespace lumo
