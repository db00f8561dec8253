/*
 * Saves the variable's prior value, or its absence, at construction and restores it through Set in
 * the destructor; Set overwrites the value, or removes the variable on null.
 */
#include "tests/support/scoped_environment.h"

#include <stdlib.h>

namespace test_support {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const char* value)
    : name_(std::move(name)) {
  if (const char* old = ::getenv(name_.c_str())) saved_ = old;
  Set(value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  Set(saved_ ? saved_->c_str() : nullptr);
}

void ScopedEnvironmentVariable::Set(const char* value) const {
  if (value != nullptr) {
    ::setenv(name_.c_str(), value, 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace test_support
