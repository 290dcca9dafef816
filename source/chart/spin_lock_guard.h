// A scoped lock on a one-byte spin flag (0 free, 1 held). Not recursive, no
// back-off and no fairness: its holders keep it only for short copies.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvanto {

using SpinFlag = std::atomic<std::uint8_t>;

class SpinLockGuard {
 public:
  explicit SpinLockGuard(SpinFlag* flag) : flag_(flag) {
    while (flag_->exchange(1, std::memory_order_seq_cst) == 1) {
    }
  }
  ~SpinLockGuard() { flag_->store(0, std::memory_order_release); }

  SpinLockGuard(const SpinLockGuard&) = delete;
  SpinLockGuard& operator=(const SpinLockGuard&) = delete;

 private:
  SpinFlag* flag_;
};

}  // namespace orvanto
