// TopResponse: an Open Platform answer, or the transfer failure that stood in its way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/openplatform/top_param_list.h"

namespace lumo {

struct TopResponse {
  // Added to a libcurl error code to tell transfer failures from platform error codes.
  static constexpr int32_t kTransferErrorBase = 10000;

  int32_t code = 0;  // 0, a platform error code, or kTransferErrorBase + a libcurl code
  std::optional<std::string> msg;
  std::optional<std::string> subCode;
  std::optional<std::string> subMsg;
  std::optional<std::string> requestId;
  // Every other member of the answer, in answer order, its value written as compact JSON.
  TopParamList results;
  // The answer as received when it was not read as JSON: not JSON, or more values than
  // kMaxAnswerValues (then everything else stays empty).
  std::string rawBody;

  // Platform answers hold a few dozen values; an answer of more is not parsed.
  static constexpr size_t kMaxAnswerValues = 4096;

  // Reads an answer body: the members of the answer object the platform wraps every
  // answer in (named after the method or the error).
  static TopResponse FromAnswer(std::string_view body);
  // A transfer that failed with libcurl error `curlCode`.
  static TopResponse FromTransferError(int curlCode);
};

}  // namespace lumo
