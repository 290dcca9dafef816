// The shared track queue: one lock-free queue of TrackBlock records in a
// named shared segment of the host process, where companion senders put the
// audio of their tracks. Every module that takes part must match this layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/lockfree/queue.hpp>

#include "model/track_block.h"

namespace orvanto {

struct OrvantoInterprocessManager {
  static constexpr std::size_t kSegmentSize = 18092312;
  static constexpr std::size_t kQueueCapacity = 4096;

  using TrackBlockQueue = boost::lockfree::queue<TrackBlock, boost::lockfree::capacity<kQueueCapacity>>;

  // The object "Shared" of the segment.
  struct Shared {
    TrackBlockQueue queue;
    std::uint64_t reserved = 0;  // zeroed at construction, never used afterwards
    std::uint64_t unused;        // never initialised, never used
  };
};

// Member offsets are checked by the tests (the queue is not standard-layout).
static_assert(sizeof(OrvantoInterprocessManager::TrackBlockQueue) == 17043716);
static_assert(sizeof(OrvantoInterprocessManager::Shared) == 17043736);
static_assert(alignof(OrvantoInterprocessManager::Shared) == 8);

// The segment's name: the hidden prefix followed by the decimal process id.
std::string MakeSegmentName();
// The same for a given prefix and process id.
std::string MakeSegmentName(const std::string& prefix, std::uint32_t process_id);
// The decoded hidden prefix.
std::string SegmentNamePrefix();

// The module's "Shared" object, opened or created on the first call (from a
// processor's constructor, never on the processing thread). Throws when the
// segment cannot be opened or has no room; the next call tries again.
OrvantoInterprocessManager::Shared** GetShared();

}  // namespace orvanto
