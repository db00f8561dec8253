#include "app/openplatform/top_response.h"

#include <cjson/cJSON.h>

#include "ui/base/unique_freed.h"

namespace lumo {
namespace {

using CJsonTree = Nimbo::UniqueFreed<cJSON, cJSON_Delete>;
using CJsonText = Nimbo::UniqueFreed<char, cJSON_free>;

std::string CompactJson(const cJSON* item) {
  CJsonText text(cJSON_PrintUnformatted(item));
  return text ? std::string(text.get()) : std::string();
}

// A string member as its text; any other value as compact JSON.
std::string MemberText(const cJSON* item) {
  if (cJSON_IsString(item)) return item->valuestring;
  return CompactJson(item);
}

// Whether `text` holds more than `limit` JSON values, counted by the brackets and commas
// outside strings that start them. Far cheaper than the tree a parser would build.
bool HasMoreValuesThan(std::string_view text, size_t limit) {
  size_t values = 1;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if ((c == ',' || c == '[' || c == '{') && ++values > limit) {
      return true;
    }
  }
  return false;
}

}  // namespace

TopResponse TopResponse::FromAnswer(std::string_view body) {
  TopResponse response;
  // Every value costs the parser a tree node many times its few bytes of text.
  if (HasMoreValuesThan(body, kMaxAnswerValues)) {
    response.rawBody = body;
    return response;
  }
  CJsonTree root(cJSON_ParseWithLength(body.data(), body.size()));
  if (!root) {
    response.rawBody = body;
    return response;
  }
  const cJSON* answer = cJSON_IsObject(root.get()) ? root->child : nullptr;
  if (!cJSON_IsObject(answer)) return response;
  for (const cJSON* member = answer->child; member != nullptr; member = member->next) {
    std::string_view name = member->string;
    if (name == "code") {
      response.code = member->valueint;
    } else if (name == "msg") {
      response.msg = MemberText(member);
    } else if (name == "sub_code") {
      response.subCode = MemberText(member);
    } else if (name == "sub_msg") {
      response.subMsg = MemberText(member);
    } else if (name == "request_id") {
      response.requestId = MemberText(member);
    } else {
      response.results.Add(name, CompactJson(member));
    }
  }
  return response;
}

TopResponse TopResponse::FromTransferError(int curlCode) {
  TopResponse response;
  response.code = kTransferErrorBase + curlCode;
  return response;
}

}  // namespace lumo
