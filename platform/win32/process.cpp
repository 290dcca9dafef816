#include "win32/process.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<const char*> g_executable_override{nullptr};

DWORD CopyPath(const char* path, std::size_t length, LPSTR buffer, DWORD size) {
  if (size == 0) return 0;
  if (length >= size) {
    std::memcpy(buffer, path, size - 1);
    buffer[size - 1] = '\0';
    return size;
  }
  std::memcpy(buffer, path, length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

}  // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (buffer == nullptr) return 0;
  if (module == nullptr) {
    if (const char* path = g_executable_override.load()) return CopyPath(path, std::strlen(path), buffer, size);
    std::string path(4096, '\0');
    for (;;) {
      const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
      if (n < 0) return 0;
      if (static_cast<std::size_t>(n) < path.size()) return CopyPath(path.data(), static_cast<std::size_t>(n), buffer, size);
      path.resize(path.size() * 2);
    }
  }
  Dl_info info{};
  if (::dladdr(module, &info) == 0 || info.dli_fname == nullptr) return 0;
  return CopyPath(info.dli_fname, std::strlen(info.dli_fname), buffer, size);
}

void OverrideExecutableFileName(const char* path) { g_executable_override.store(path); }
