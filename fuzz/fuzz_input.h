// FuzzInput: a fuzzer's bytes as a few leading choices (flags, sizes) and a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumo::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next byte; 0 once the input is used up.
  uint8_t TakeByte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  // Everything not taken yet.
  std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }
  const uint8_t* RestData() const { return data_; }
  size_t RestSize() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace lumo::fuzz
