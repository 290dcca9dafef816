#include "support/executable_name.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "win32/import_table.h"

namespace {

using GetModuleFileNameFunction = DWORD(WINAPI*)(HMODULE, LPSTR, DWORD);

std::mutex override_mutex;
std::optional<std::string> override_path;
GetModuleFileNameFunction real_function = nullptr;

// Win32's contract: the length copied without the terminating zero; a path
// that does not fit is cut to size - 1 characters and size is returned.
DWORD WINAPI OverriddenGetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  {
    std::lock_guard<std::mutex> lock(override_mutex);
    if (module == nullptr && override_path) {
      if (size == 0) return 0;
      const std::size_t length = override_path->size();
      const std::size_t copied = std::min<std::size_t>(length, size - 1);
      std::memcpy(buffer, override_path->data(), copied);
      buffer[copied] = '\0';
      return copied == length ? static_cast<DWORD>(copied) : size;
    }
  }
  return real_function(module, buffer, size);
}

}  // namespace

void OverrideExecutableFileName(const char* path) {
  std::lock_guard<std::mutex> lock(override_mutex);
  if (real_function == nullptr) {
    real_function = reinterpret_cast<GetModuleFileNameFunction>(hx_win32::ReplaceImportedFunction(
        "GetModuleFileNameA", reinterpret_cast<void*>(&OverriddenGetModuleFileNameA)));
    if (real_function == nullptr) real_function = &GetModuleFileNameA;
  }
  if (path == nullptr) {
    override_path.reset();
  } else {
    override_path = path;
  }
}
