#include "tools/demo-server/gateway_routes.h"

#include <json/json.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/openplatform/md5_digest.h"
#include "tools/demo-server/faults.h"

namespace lumo_demo {
namespace {

constexpr char kCreateTokenMethod[] = "taobao.tbk.tpwd.create";
constexpr char kCreateTokenAnswer[] = "tbk_tpwd_create_response";
constexpr char kJsonType[] = "application/json;charset=UTF-8";

using Form = std::map<std::string, std::string>;

struct PlatformError {
  int code;
  const char* msg;
  std::string subCode;
  std::string subMsg;
};

// The text fields of the body, multipart or url-encoded; the first of a repeated name
// counts. The query is no part of the form: it carries the demo's fault switches, which
// nobody signs. Uploaded files are not signed and so not read.
Form ReadForm(const httplib::Request& request) {
  Form form;
  if (request.is_multipart_form_data()) {
    for (const auto& [name, field] : request.files) {
      if (field.filename.empty()) form.emplace(name, field.content);
    }
  } else if (request.get_header_value("Content-Type")
                 .starts_with("application/x-www-form-urlencoded")) {
    httplib::Params fields;
    httplib::detail::parse_query_text(request.body, fields);
    for (const auto& [name, value] : fields)
      form.emplace(name, value);
  }
  return form;
}

const std::string* Field(const Form& form, const char* name) {
  auto it = form.find(name);
  return it == form.end() ? nullptr : &it->second;
}

// Every field but "sign" in byte order of the names, between two copies of the secret.
std::string ExpectedSignature(const Form& form, const std::string& secret) {
  std::string text = secret;
  for (const auto& [name, value] : form) {
    if (name != "sign") text += name + value;
  }
  text += secret;
  return lumo::Md5UpperHex(text);
}

// The first failed check of a call, in the order the platform checks them.
std::optional<PlatformError> CheckCall(const Form& form, const DemoConfig& config) {
  const std::string* method = Field(form, "method");
  const std::string* appKey = Field(form, "app_key");
  const std::string* sign = Field(form, "sign");
  if (method == nullptr) return PlatformError{21, "Missing Method", "", ""};
  if (appKey == nullptr) return PlatformError{28, "Missing App Key", "", ""};
  if (*appKey != config.topAppKey) return PlatformError{29, "Invalid App Key", "", ""};
  if (Field(form, "timestamp") == nullptr) return PlatformError{30, "Missing Timestamp", "", ""};
  if (sign == nullptr) return PlatformError{24, "Missing Signature", "", ""};
  if (*sign != ExpectedSignature(form, config.topAppSecret))
    return PlatformError{25, "Invalid Signature", "", ""};
  if (*method != kCreateTokenMethod) return PlatformError{22, "Invalid Method", "", ""};
  for (const char* required : {"url", "text"}) {
    const std::string* value = Field(form, required);
    if (value == nullptr || value->empty()) {
      return PlatformError{40, "Missing Required Arguments", "isv.missing-parameter",
                           std::string("missing required parameter: ") + required};
    }
  }
  return std::nullopt;
}

// A token of the platform's form: eleven letters and digits between two yen signs, the
// same for the same link.
std::string TokenFor(const std::string& url) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string digest = lumo::Md5UpperHex(url);
  std::string code;
  for (size_t i = 0; i < 11; ++i) {
    unsigned value = std::stoul(digest.substr(i * 2, 2), nullptr, 16);
    code.push_back(kAlphabet[value % (sizeof kAlphabet - 1)]);
  }
  return "\xEF\xBF\xA5" + code + "\xEF\xBF\xA5";  // U+FFE5 on both sides
}

std::string WriteJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

class Gateway {
 public:
  explicit Gateway(DemoConfig config) : config_(std::move(config)) {}

  std::string Answer(const Form& form) {
    Json::Value root;
    if (std::optional<PlatformError> error = CheckCall(form, config_)) {
      Json::Value& answer = root["error_response"];
      answer["code"] = error->code;
      answer["msg"] = error->msg;
      if (!error->subCode.empty()) answer["sub_code"] = error->subCode;
      if (!error->subMsg.empty()) answer["sub_msg"] = error->subMsg;
      answer["request_id"] = NextRequestId();
    } else {
      Json::Value& answer = root[kCreateTokenAnswer];
      std::string token = TokenFor(form.at("url"));
      answer["data"]["model"] = token;
      answer["data"]["password_simple"] = token;
      answer["request_id"] = NextRequestId();
    }
    return WriteJson(root);
  }

 private:
  std::string NextRequestId() {
    char id[24];
    std::snprintf(id, sizeof id, "demo%08x", nextRequest_.fetch_add(1) + 1);
    return id;
  }

  const DemoConfig config_;
  std::atomic<unsigned> nextRequest_{0};
};

}  // namespace

void RegisterGatewayRoutes(httplib::Server& server, const DemoConfig& config) {
  auto gateway = std::make_shared<Gateway>(config);
  server.Post("/router/rest",
              [gateway, config](const httplib::Request& request, httplib::Response& response) {
                Respond(request, response, config.NextDefaultFault(),
                        gateway->Answer(ReadForm(request)), kJsonType);
              });
}

}  // namespace lumo_demo
