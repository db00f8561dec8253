// Environment variables changed for one scope: the value each had before (or its absence)
// comes back when the object goes, also when an assertion ends the test early.
#pragma once

#include <optional>
#include <string>

namespace test_support {

class ScopedEnvironmentVariable {
 public:
  // Sets `name` to `value`; a null `value` removes the variable.
  ScopedEnvironmentVariable(std::string name, const char* value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  // Changes the value again within the scope; null removes it.
  void Set(const char* value) const;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace test_support
