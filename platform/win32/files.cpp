#include "win32/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int HandleToFd(HANDLE file) { return static_cast<int>(reinterpret_cast<std::intptr_t>(file)) - 1; }
HANDLE FdToHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1); }

}  // namespace

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = (tmpdir != nullptr && tmpdir[0] == '/') ? tmpdir : "/tmp";
  if (path.back() != '/') path += '/';
  if (path.size() + 1 > size || buffer == nullptr) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

int _mkdir(const char* path) { return ::mkdir(path, 0700); }

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD /*share*/, LPVOID /*security*/, DWORD disposition,
                   DWORD /*flags*/, HANDLE /*templ*/) {
  if (path == nullptr || access != GENERIC_WRITE || disposition != CREATE_NEW) return INVALID_HANDLE_VALUE;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return fd < 0 ? INVALID_HANDLE_VALUE : FdToHandle(fd);
}

BOOL WriteFile(HANDLE file, LPCVOID data, DWORD size, DWORD* written, LPVOID /*overlapped*/) {
  if (written != nullptr) *written = 0;
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return FALSE;
  const auto* bytes = static_cast<const char*>(data);
  DWORD done = 0;
  while (done < size) {
    const ssize_t n = ::write(HandleToFd(file), bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<DWORD>(n);
  }
  if (written != nullptr) *written = done;
  return done == size ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return FALSE;
  return ::close(HandleToFd(file)) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR path) { return path != nullptr && ::unlink(path) == 0 ? TRUE : FALSE; }
