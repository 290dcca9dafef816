#include "win32/shared_memory.h"

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/permissions.hpp>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#endif

namespace hx_win32 {

namespace bip = boost::interprocess;

#ifdef _WIN32

std::unique_ptr<ManagedSharedSegment> OpenOrCreateManagedSegment(const std::string& name,
                                                                 std::size_t size) {
  return std::make_unique<ManagedSharedSegment>(bip::open_or_create, name.c_str(), size);
}

bool RemoveManagedSegment(const std::string&) noexcept { return false; }

std::size_t RemoveStaleManagedSegments(const std::string&) noexcept { return 0; }

#else

namespace {

const char kShmFolder[] = "/dev/shm";

std::string PosixName(const std::string& name) { return name.empty() || name[0] != '/' ? "/" + name : name; }

[[noreturn]] void Refuse(const char* what) {
  throw bip::interprocess_exception(bip::error_info(bip::security_error), what);
}

// True when this process maps the file (device and inode as /proc/self/maps
// lists them).
bool MappedHere(const struct stat& st) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device;
    unsigned long long inode = 0;
    if (!(fields >> range >> perms >> offset >> device >> inode) || inode != st.st_ino) continue;
    const std::size_t colon = device.find(':');
    if (colon == std::string::npos) continue;
    const unsigned long major_number = std::strtoul(device.substr(0, colon).c_str(), nullptr, 16);
    const unsigned long minor_number = std::strtoul(device.substr(colon + 1).c_str(), nullptr, 16);
    if (major_number == major(st.st_dev) && minor_number == minor(st.st_dev)) return true;
  }
  return false;
}

// False once the process is gone (no entry, or a zombie no one has reaped
// yet). Processes of other users count as alive.
bool ProcessAlive(unsigned long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return true;
  const char state = text[close + 2];
  return state != 'Z' && state != 'X';
}

// Removes the segment if the name still refers to the file that was judged.
// Processes that judge the same segment at once serialise on a lock of the
// file, and only the first removes the name (the others find it gone or
// replaced).
bool RemoveIfUnchanged(const std::string& posix_name, int fd, const struct stat& st) {
  bool removed = false;
  ::flock(fd, LOCK_EX);
  const int again = ::shm_open(posix_name.c_str(), O_RDONLY, 0);
  if (again >= 0) {
    struct stat now {};
    if (::fstat(again, &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev) {
      removed = ::shm_unlink(posix_name.c_str()) == 0;
    }
    ::close(again);
  }
  ::flock(fd, LOCK_UN);
  return removed;
}

// Checks an existing segment of this process's name: refuses a foreign one;
// one that this process does not map was left by an earlier process with the
// same id and is removed.
void CheckExisting(const std::string& posix_name) {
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
  if (!MappedHere(st)) RemoveIfUnchanged(posix_name, fd, st);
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
                                                                 std::size_t size) {
  const std::string posix_name = PosixName(name);
  CheckExisting(posix_name);
  auto segment = std::make_unique<ManagedSharedSegment>(bip::open_or_create, name.c_str(), size,
                                                        nullptr, bip::permissions(0600));
  // The name may have been taken between the check and the open.
  CheckOwner(posix_name);
  return segment;
}

std::size_t RemoveStaleManagedSegments(const std::string& prefix) noexcept {
  const std::string bare = !prefix.empty() && prefix[0] == '/' ? prefix.substr(1) : prefix;
  DIR* folder = ::opendir(kShmFolder);
  if (folder == nullptr) return 0;
  std::size_t removed = 0;
  const unsigned long self = static_cast<unsigned long>(::getpid());
  while (const dirent* entry = ::readdir(folder)) {
    const std::string file = entry->d_name;
    if (file.size() <= bare.size() || file.compare(0, bare.size(), bare) != 0) continue;
    const std::string digits = file.substr(bare.size());
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const unsigned long creator = std::strtoul(digits.c_str(), nullptr, 10);
    // Our own name is judged when it is opened; a live process keeps its own.
    if (creator == self || ProcessAlive(creator)) continue;
    const std::string posix_name = "/" + file;
    const int fd = ::shm_open(posix_name.c_str(), O_RDONLY, 0);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && RemoveIfUnchanged(posix_name, fd, st)) ++removed;
    ::close(fd);
  }
  ::closedir(folder);
  return removed;
}

bool RemoveManagedSegment(const std::string& name) noexcept {
  return bip::shared_memory_object::remove(name.c_str());
}

#endif

}  // namespace hx_win32
