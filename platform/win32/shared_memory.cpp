#include "win32/shared_memory.h"

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/permissions.hpp>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#endif

namespace hx_win32 {

namespace bip = boost::interprocess;

#ifdef _WIN32

std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size,
                                                                 const timespec&) {
  return std::make_unique<ManagedSharedSegment>(bip::open_or_create, name.c_str(), size);
}

std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size) {
  return std::make_unique<ManagedSharedSegment>(bip::open_or_create, name.c_str(), size);
}

bool RemoveManagedSegment(const std::string&) noexcept { return false; }

timespec ProcessStartTime() { return timespec{}; }

#else

namespace {

std::string PosixName(const std::string& name) { return name.empty() || name[0] != '/' ? "/" + name : name; }

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

[[noreturn]] void Refuse(const char* what) {
  throw bip::interprocess_exception(bip::error_info(bip::security_error), what);
}

// Checks an existing segment of that name: refuses a foreign one and removes a
// stale one. Modules of one process that find the same stale segment at once
// serialise on a lock of the old file, and only the first removes the name
// (the others find it gone or replaced).
void CheckExisting(const std::string& posix_name, const timespec& process_start) {
  const int fd = ::shm_open(posix_name.c_str(), O_RDONLY, 0);
  if (fd < 0) return;  // absent (or unreadable: the open below reports it)
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return;
  }
  if (st.st_uid != ::geteuid()) {
    ::close(fd);
    Refuse("shared segment owned by another user");
  }
  if (Before(st.st_ctim, process_start)) {
    ::flock(fd, LOCK_EX);
    const int again = ::shm_open(posix_name.c_str(), O_RDONLY, 0);
    if (again >= 0) {
      struct stat now {};
      if (::fstat(again, &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev) {
        ::shm_unlink(posix_name.c_str());
      }
      ::close(again);
    }
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
}

void CheckOwner(const std::string& posix_name) {
  const int fd = ::shm_open(posix_name.c_str(), O_RDONLY, 0);
  if (fd < 0) return;
  struct stat st {};
  const bool foreign = ::fstat(fd, &st) == 0 && st.st_uid != ::geteuid();
  ::close(fd);
  if (foreign) Refuse("shared segment owned by another user");
}

}  // namespace

std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size,
                                                                 const timespec& process_start) {
  const std::string posix_name = PosixName(name);
  CheckExisting(posix_name, process_start);
  auto segment = std::make_unique<ManagedSharedSegment>(bip::open_or_create, name.c_str(), size,
                                                        nullptr, bip::permissions(0600));
  // The name may have been taken between the check and the open.
  CheckOwner(posix_name);
  return segment;
}

std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size) {
  return OpenOrCreateManagedSegment(name, size, ProcessStartTime());
}

bool RemoveManagedSegment(const std::string& name) noexcept {
  return bip::shared_memory_object::remove(name.c_str());
}

timespec ProcessStartTime() {
  // /proc/self/stat field 22: start time in clock ticks after boot. The
  // process's age on the boot clock, taken from the real-time clock now.
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return timespec{};
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long ticks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) ticks = std::strtoull(field.c_str(), nullptr, 10);
  }
  const long hz = ::sysconf(_SC_CLK_TCK);
  timespec boot_now{}, real_now{};
  ::clock_gettime(CLOCK_BOOTTIME, &boot_now);
  ::clock_gettime(CLOCK_REALTIME, &real_now);
  const long double started_after_boot = static_cast<long double>(ticks) / (hz > 0 ? hz : 100);
  const long double age = static_cast<long double>(boot_now.tv_sec) +
                          static_cast<long double>(boot_now.tv_nsec) * 1e-9L - started_after_boot;
  const long double start = static_cast<long double>(real_now.tv_sec) +
                            static_cast<long double>(real_now.tv_nsec) * 1e-9L - age;
  timespec result{};
  result.tv_sec = static_cast<time_t>(start);
  result.tv_nsec = static_cast<long>((start - static_cast<long double>(result.tv_sec)) * 1e9L);
  return result;
}

#endif

}  // namespace hx_win32
