#include "win32/wine.h"

#if defined(_WIN32)

#include <windows.h>

namespace hx_win32 {

bool RunningUnderWine() noexcept {
  // Wine's ntdll exports its version; Windows' has no such entry.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace hx_win32

#endif
