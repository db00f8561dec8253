// TopRequest: one call of an Open Platform method, before signing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/openplatform/top_param_list.h"

namespace lumo {

class TopRequest {
 public:
  void SetApiName(std::string_view name) { apiName_ = name; }
  const std::string& ApiName() const { return apiName_; }

  // Each Add* copies its texts and refuses (returns false, adds nothing) a missing name or
  // value; an empty value is added.

  // A text field of the form.
  bool AddParam(std::optional<std::string_view> name, std::optional<std::string_view> value);
  // A file field of the form: the contents of the local file at `path`.
  bool AddFileParam(std::optional<std::string_view> name, std::optional<std::string_view> path);
  // An extra HTTP header line "name: value".
  bool AddHeader(std::optional<std::string_view> name, std::optional<std::string_view> value);

  const TopParamList& Params() const { return params_; }
  const TopParamList& FileParams() const { return fileParams_; }
  const TopParamList& Headers() const { return headers_; }

 private:
  std::string apiName_;
  TopParamList params_;
  TopParamList fileParams_;
  TopParamList headers_;
};

}  // namespace lumo
