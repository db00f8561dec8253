/*
 * Parses external JSON text into a value without collecting comments, returning false both for
 * rejected text and for failures jsoncpp reports by throwing.
 */
#include "app/json_text.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace lumo {

bool ParseJsonText(std::string_view text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  try {
    return reader->parse(text.data(), text.data() + text.size(), &root, nullptr);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace lumo
