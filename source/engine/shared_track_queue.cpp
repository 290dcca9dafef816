#include "engine/shared_track_queue.h"

#include <windows.h>

#include <memory>
#include <sstream>

#include "halvex/hidden.h"
#include "win32/shared_memory.h"

namespace orvanto {

namespace {

constexpr auto kSegmentPrefix = halvex::EncodeHiddenPadded<64>("OrvantoSharedTrackQueue");

// Owns this module's view of the segment until the module unloads. On POSIX
// the name is removed then as well, so the segment does not outlive the host
// process as a file.
class SegmentHolder {
 public:
  SegmentHolder() : name_(MakeSegmentName()), owner_(GetCurrentProcessId()) {
    // Segments of host processes that crashed or were killed never reached
    // their static destructor: clear them before adding ours.
    hx_win32::RemoveStaleManagedSegments(SegmentNamePrefix());
    segment_ = hx_win32::OpenOrCreateManagedSegment(name_, OrvantoInterprocessManager::kSegmentSize);
  }
  SegmentHolder(const SegmentHolder&) = delete;
  SegmentHolder& operator=(const SegmentHolder&) = delete;
  ~SegmentHolder() {
    segment_.reset();
    // A forked child leaves its parent's segment alone.
    if (GetCurrentProcessId() == owner_) hx_win32::RemoveManagedSegment(name_);
  }

  hx_win32::ManagedSharedSegment& segment() { return *segment_; }

 private:
  std::string name_;
  DWORD owner_;
  std::unique_ptr<hx_win32::ManagedSharedSegment> segment_;
};

hx_win32::ManagedSharedSegment& GetSharedSegment() {
  static SegmentHolder holder;
  return holder.segment();
}

OrvantoInterprocessManager::Shared* g_shared = nullptr;

OrvantoInterprocessManager::Shared** ConstructShared() {
  // A new object's queue puts every node on its free list and takes a zeroed
  // dummy; the reserved words are zeroed by their initialisers.
  g_shared = GetSharedSegment().find_or_construct<OrvantoInterprocessManager::Shared>("Shared")();
  return &g_shared;
}

}  // namespace

std::string SegmentNamePrefix() { return halvex::DecodeString(kSegmentPrefix); }

std::string MakeSegmentName(const std::string& prefix, std::uint32_t process_id) {
  std::ostringstream out;
  out << prefix << process_id;
  return out.str();
}

std::string MakeSegmentName() { return MakeSegmentName(SegmentNamePrefix(), GetCurrentProcessId()); }

OrvantoInterprocessManager::Shared** GetShared() {
  static OrvantoInterprocessManager::Shared** shared = ConstructShared();
  return shared;
}

}  // namespace orvanto
