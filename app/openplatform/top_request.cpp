/*
 * Routes each TopRequest Add call into its own pair list (form text fields, file fields, headers)
 * through one shared check that both optional texts are present.
 */
#include "app/openplatform/top_request.h"

namespace lumo {
namespace {

bool AddPair(TopParamList& list, std::optional<std::string_view> name,
             std::optional<std::string_view> value) {
  // A missing name or value adds nothing, but an empty string still counts as present.
  if (!name || !value) return false;
  list.Add(*name, *value);
  return true;
}

}  // namespace

bool TopRequest::AddParam(std::optional<std::string_view> name,
                          std::optional<std::string_view> value) {
  return AddPair(params_, name, value);
}

bool TopRequest::AddFileParam(std::optional<std::string_view> name,
                              std::optional<std::string_view> path) {
  return AddPair(fileParams_, name, path);
}

bool TopRequest::AddHeader(std::optional<std::string_view> name,
                           std::optional<std::string_view> value) {
  return AddPair(headers_, name, value);
}

}  // namespace lumo
