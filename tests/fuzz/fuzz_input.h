// Reads typed values off a fuzzer's input, a byte at a time from the front;
// past the end every read gives zero, so any input is a valid script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace halvex::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return used_ >= size_; }
  std::size_t left() const { return size_ - used_; }

  template <class T>
  T take() {
    T value{};
    const std::size_t n = std::min(sizeof(T), left());
    if (n > 0) std::memcpy(&value, data_ + used_, n);
    used_ += n;
    return value;
  }
  // A number in [0, count).
  std::uint32_t pick(std::uint32_t count) { return count == 0 ? 0 : take<std::uint8_t>() % count; }
  // Up to max bytes, the count taken first.
  std::vector<std::uint8_t> bytes(std::size_t max) {
    const std::size_t n = std::min<std::size_t>(take<std::uint16_t>() % (max + 1), left());
    std::vector<std::uint8_t> out(data_ + used_, data_ + used_ + n);
    used_ += n;
    return out;
  }
  std::vector<std::uint8_t> rest() {
    std::vector<std::uint8_t> out(data_ + used_, data_ + size_);
    used_ = size_;
    return out;
  }
  // A float that is often one of the values that break arithmetic.
  float sample() {
    static constexpr float kSpecial[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -1e-42f, 1e30f, -1e38f, 3.4e38f,
                                         __builtin_inff(), -__builtin_inff(), __builtin_nanf("")};
    const std::uint8_t kind = take<std::uint8_t>();
    if (kind < 64) return kSpecial[kind % (sizeof kSpecial / sizeof kSpecial[0])];
    return take<float>();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

}  // namespace halvex::fuzz
