// Open Platform answers as the share-token client reads them: the answer body, then each
// result's JSON and the token ("model") in it.
#include <json/json.h>

#include <cstdint>
#include <string>

#include "app/json_text.h"
#include "app/openplatform/top_response.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzz::FuzzInput input(data, size);
  const lumo::TopResponse response = lumo::TopResponse::FromAnswer(input.Rest());
  for (const auto& result : response.results) {
    Json::Value value;
    if (!lumo::ParseJsonText(result.value, value) || !value.isObject()) continue;
    const Json::Value model = value.get("model", Json::Value());
    if (!model.isNull() && model.isConvertibleTo(Json::stringValue)) model.asString();
  }
  return 0;
}
