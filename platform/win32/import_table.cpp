#include "win32/import_table.h"

#if defined(_WIN32)

#include <windows.h>

#include <cstring>

namespace hx_win32 {

void* ReplaceImportedFunction(const char* function, void* replacement) noexcept {
  auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleA(nullptr));
  if (base == nullptr) return nullptr;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name != 0;
       ++dll) {
    // The names are in the original thunks, the addresses in the bound ones.
    if (dll->OriginalFirstThunk == 0) continue;
    auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; name->u1.AddressOfData != 0; ++name, ++entry) {
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) != 0) continue;
      DWORD protection = 0;
      if (!VirtualProtect(&entry->u1.Function, sizeof(entry->u1.Function), PAGE_READWRITE, &protection)) {
        return nullptr;
      }
      void* original = reinterpret_cast<void*>(entry->u1.Function);
      entry->u1.Function = reinterpret_cast<decltype(entry->u1.Function)>(replacement);
      VirtualProtect(&entry->u1.Function, sizeof(entry->u1.Function), protection, &protection);
      return original;
    }
  }
  return nullptr;
}

}  // namespace hx_win32

#endif
