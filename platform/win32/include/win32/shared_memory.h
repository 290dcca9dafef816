// Win32 stand-in: the named, process-wide managed shared segment that modules
// of one host process meet in. On Windows this is Boost.Interprocess's
// managed Windows shared memory, which the system removes with the last
// handle. On POSIX the segment is a file in /dev/shm that outlives the
// process, so the opener here adds what the Windows mapping gives for free:
// the segment is private to its user (mode 0600; one owned by another user is
// refused), and segments whose creating process is gone are removed: those
// named after a process that no longer runs, and one of this process's own
// name that this process does not map (left by an earlier process with the
// same id). Liveness comes from the system's process table, never from
// comparing clock times.
#pragma once

#include <cstddef>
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

// Removes (POSIX) this user's segments named `prefix` followed by the decimal
// id of a process that has ended (or is a zombie), so a crashed or killed
// process's segment does not stay behind. A live process's segment, this
// process's own and other users' are left alone. Returns how many went.
std::size_t RemoveStaleManagedSegments(const std::string& prefix) noexcept;

// Removes the name (POSIX); mappings that are open stay valid. Nothing on
// Windows, where the mapping goes with its last handle. True when removed.
bool RemoveManagedSegment(const std::string& name) noexcept;

}  // namespace hx_win32
