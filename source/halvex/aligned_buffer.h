// 64-byte aligned, zero-filled heap blocks and the owning growable buffer the
// signal code keeps its samples, spectra and filter taps in.
#pragma once

#include <complex>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace halvex {

// A zeroed block of at least n bytes, aligned to 64, followed by at least 64
// further zero bytes, so vector code may read a little past the end. The byte
// just before the block holds its distance (1..64) from the raw allocation.
// Throws std::bad_alloc when the heap is exhausted.
void* AlignedCalloc(std::size_t n);
// Gives a block from AlignedCalloc back to the heap. Callers test for null.
void AlignedFree(void* p) noexcept;
// True in address-sanitizer builds, where the slack past each block is
// poisoned: reading or writing it is reported as an overrun.
bool SlackPoisoned() noexcept;

// Owning buffer of plain values (float, double, complex samples). Growth goes
// to the larger of the request and twice the capacity; shrinking keeps the
// block and leaves the elements beyond the new size as they were.
template <typename T>
class AlignedBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "AlignedBuffer holds plain values only");

 public:
  using value_type = T;

  AlignedBuffer() noexcept = default;

  // count zeroed elements.
  explicit AlignedBuffer(std::uint32_t count) { resize(count); }

  // count elements, each set to value.
  AlignedBuffer(std::uint32_t count, const T& value) {
    resize(count);
    for (std::uint32_t i = 0; i < size_; ++i) data_[i] = value;
  }

  // Exactly the elements of [first, last), in order.
  template <std::forward_iterator It>
    requires std::convertible_to<std::iter_reference_t<It>, T>
  AlignedBuffer(It first, It last) {
    const auto count = std::distance(first, last);
    if (count < 0 || static_cast<std::uint64_t>(count) > UINT32_MAX) throw std::bad_alloc();
    resize(static_cast<std::uint32_t>(count));
    T* out = data_;
    for (; first != last; ++first) *out++ = static_cast<T>(*first);
  }

  AlignedBuffer(const AlignedBuffer& other) { *this = other; }

  AlignedBuffer(AlignedBuffer&& other) noexcept
      : size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)),
        data_(std::exchange(other.data_, nullptr)) {}

  AlignedBuffer& operator=(const AlignedBuffer& other) {
    if (this == &other) return *this;
    resize(other.size_);
    if (other.size_ != 0) std::memcpy(data_, other.data_, std::size_t{other.size_} * sizeof(T));
    return *this;
  }

  AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
    if (this != &other) {
      if (data_ != nullptr) AlignedFree(data_);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
      data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
  }

  ~AlignedBuffer() {
    if (data_ != nullptr) AlignedFree(data_);
  }

  void resize(std::uint32_t n) {
    if (n <= capacity_) {
      size_ = n;
      return;
    }
    std::uint64_t grown = std::uint64_t{capacity_} * 2;
    const std::uint64_t new_capacity = grown > n ? grown : n;
    if (new_capacity > UINT32_MAX) throw std::bad_alloc();
    const std::size_t bytes = ByteCount(new_capacity);
    T* block = static_cast<T*>(AlignedCalloc(bytes));  // zero-filled
    if (data_ != nullptr) {
      if (size_ != 0) std::memcpy(block, data_, std::size_t{size_} * sizeof(T));
      AlignedFree(data_);
    }
    data_ = block;
    capacity_ = static_cast<std::uint32_t>(new_capacity);
    size_ = n;
  }

  std::uint32_t size() const noexcept { return size_; }
  std::uint32_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }

 private:
  static std::size_t ByteCount(std::uint64_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<std::size_t>(count) * sizeof(T);
  }

  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
  T* data_ = nullptr;
};

}  // namespace halvex
