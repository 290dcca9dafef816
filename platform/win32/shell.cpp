#include "win32/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

constexpr std::intptr_t kStarted = 42;   // Win32: above 32 is success
constexpr std::intptr_t kNotFound = 2;   // ERROR_FILE_NOT_FOUND
constexpr std::intptr_t kNoAccess = 5;   // SE_ERR_ACCESSDENIED
constexpr std::intptr_t kUnsupported = 31;  // SE_ERR_NOASSOC

HINSTANCE Result(std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

HINSTANCE ShellExecuteA(HWND /*window*/, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR /*folder*/,
                        int /*show*/) {
  if (file == nullptr || file[0] == '\0') return Result(kNotFound);
  if (verb != nullptr && std::strcmp(verb, "open") != 0) return Result(kUnsupported);
  if (parameters != nullptr && parameters[0] != '\0') return Result(kUnsupported);
  const char* program = "xdg-open";
  // The file is one argument; a name starting with "-" would read as an option.
  if (file[0] == '-') return Result(kNotFound);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(file), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return Result(kNoAccess);
  // xdg-open hands the file on and exits; wait for it off the caller's thread.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Result(kStarted);
}
