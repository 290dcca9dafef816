// Lock-free hand-over of parameter values between the processing thread and
// the thread that sets the processor up and loads its state.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace halvex::vst {

// The last automation value of one parameter, or NaN when nothing is pending.
class PendingValue {
 public:
  PendingValue() noexcept : value_(std::numeric_limits<float>::quiet_NaN()) {}
  PendingValue(const PendingValue&) = delete;
  PendingValue& operator=(const PendingValue&) = delete;

  void Store(float value) noexcept { value_.store(value, std::memory_order_release); }

  // Yields each stored value at most once.
  bool TryTake(float& out) noexcept {
    if (std::isnan(value_.load(std::memory_order_acquire))) return false;
    const float taken =
        value_.exchange(std::numeric_limits<float>::quiet_NaN(), std::memory_order_acq_rel);
    if (std::isnan(taken)) return false;
    out = taken;
    return true;
  }

 private:
  std::atomic<float> value_;
  static_assert(std::atomic<float>::is_always_lock_free);
};

// One writer and one reader exchange whole records through two slots. The
// state word holds 4 * status(slot 0) + status(slot 1); statuses: 0 free,
// 1 being written, 2 unread, 3 being read. Each table entry holds the slot to
// use (high nibble; 2 = none) and the next state (low nibble).
template <typename Record>
class SnapshotExchange {
  static_assert(std::is_trivially_copyable_v<Record>);

 public:
  static constexpr std::uint8_t kReadBegin[16] = {0x20, 0x21, 0x13, 0x00, 0x24, 0x25, 0x26, 0x00,
                                                  0x0C, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  static constexpr std::uint8_t kReadEnd[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
                                                0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x02, 0x00};
  static constexpr std::uint8_t kWriteBegin[16] = {0x04, 0x00, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
                                                   0x19, 0x00, 0x00, 0x07, 0x1D, 0x00, 0x1D, 0x00};
  static constexpr std::uint8_t kWriteEnd[16] = {0x00, 0x02, 0x00, 0x00, 0x08, 0x00, 0x08, 0x0B,
                                                 0x00, 0x02, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00};

  SnapshotExchange() noexcept { std::memset(static_cast<void*>(slots_), 0, sizeof(slots_)); }
  SnapshotExchange(const SnapshotExchange&) = delete;
  SnapshotExchange& operator=(const SnapshotExchange&) = delete;

  // Writer side.
  void Publish(const Record& record) noexcept {
    const std::uint8_t e = Transition(kWriteBegin);
    std::memcpy(static_cast<void*>(&slots_[(e >> 4) & 1]), &record, sizeof(Record));
    Transition(kWriteEnd);
  }

  // Reader side: true when a new record was copied into out.
  bool TryRead(Record& out) noexcept {
    std::int32_t s = state_.load(std::memory_order_acquire);
    std::uint8_t e;
    for (;;) {
      e = kReadBegin[s & 15];
      if (e >= 0x20) return false;
      if (state_.compare_exchange_weak(s, e & 0x0F, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
        break;
      }
    }
    std::memcpy(static_cast<void*>(&out), &slots_[(e >> 4) & 1], sizeof(Record));
    Transition(kReadEnd);
    return true;
  }

  std::int32_t state() const noexcept { return state_.load(std::memory_order_acquire); }

 private:
  std::uint8_t Transition(const std::uint8_t (&table)[16]) noexcept {
    std::int32_t s = state_.load(std::memory_order_acquire);
    for (;;) {
      const std::uint8_t e = table[s & 15];
      if (state_.compare_exchange_weak(s, e & 0x0F, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
        return e;
      }
    }
  }

  std::atomic<std::int32_t> state_{0};
  Record slots_[2];
};

}  // namespace halvex::vst
