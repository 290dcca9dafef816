// Win32 stand-in: the named, process-wide managed shared segment that modules
// of one host process meet in. On Windows this is Boost.Interprocess's
// managed Windows shared memory, which the system removes with the last
// handle. On POSIX the segment is a file in /dev/shm that outlives the
// process, so the opener here adds what the Windows mapping gives for free:
// the segment is private to its user (mode 0600; one owned by another user is
// refused) and one created before this process started is stale (left by an
// earlier process with the same id) and is replaced by a fresh one.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>

#ifdef _WIN32
#include <boost/interprocess/managed_windows_shared_memory.hpp>
#else
#include <boost/interprocess/managed_shared_memory.hpp>
#endif

namespace hx_win32 {

#ifdef _WIN32
using ManagedSharedSegment = boost::interprocess::managed_windows_shared_memory;
#else
using ManagedSharedSegment = boost::interprocess::managed_shared_memory;
#endif

// Opens the segment of that name, or creates it with `size` bytes. Throws
// boost::interprocess::interprocess_exception when it can be neither opened
// nor created, or (POSIX) when the segment belongs to another user.
std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size);

// The same with the process start time given (POSIX: a segment whose status
// changed last before `process_start` is stale). For tests.
std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size,
                                                                 const timespec& process_start);

// Removes the name (POSIX); mappings that are open stay valid. Nothing on
// Windows, where the mapping goes with its last handle. True when removed.
bool RemoveManagedSegment(const std::string& name) noexcept;

// When this process started, on the real-time clock (POSIX).
timespec ProcessStartTime();

}  // namespace hx_win32
