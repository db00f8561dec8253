// Reading JSON texts that come from outside: catalogue answers, product messages and
// share-token results.
#pragma once

#include <json/value.h>

#include <string_view>

namespace lumo {

// Parses a whole text as JSON without collecting comments. jsoncpp reports some failures
// (nesting too deep, allocation) by throwing; they come back as false like any other.
bool ParseJsonText(std::string_view text, Json::Value& root);

}  // namespace lumo
