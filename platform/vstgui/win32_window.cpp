#include "win32_window.h"

#include <algorithm>
#include <vector>

#include "vstgui/win32frame.h"

namespace VSTGUI {
namespace Win32 {
namespace {

constexpr wchar_t kClassName[] = L"HalvexVstguiWindow";

// User-interface thread only, as all window calls are.
int g_live_windows = 0;
bool g_class_registered = false;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // Counted from here to WM_NCDESTROY, which a creation that fails half-way
    // also gets.
    ++g_live_windows;
  }
  auto* target = reinterpret_cast<WindowTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    --g_live_windows;
    if (target != nullptr) target->windowDestroyed(window);
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (target != nullptr) return target->handleMessage(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

bool RegisterModuleClass() {
  if (g_class_registered) return true;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  // Double clicks arrive as their own messages; no background brush, the
  // frame paints every pixel.
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = &WindowProcedure;
  window_class.hInstance = ModuleInstance();
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = kClassName;
  g_class_registered = RegisterClassExW(&window_class) != 0;
  return g_class_registered;
}

}  // namespace

HINSTANCE ModuleInstance() {
  static HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&RegisterModuleClass), &found);
    return found;
  }();
  return module;
}

HWND CreateModuleWindow(DWORD style, HWND parent, int width, int height, WindowTarget* target) {
  if (!RegisterModuleClass()) return nullptr;
  HWND window = CreateWindowExW(0, kClassName, L"", style, 0, 0, std::max(width, 1), std::max(height, 1), parent,
                                nullptr, ModuleInstance(), target);
  if (window == nullptr) ReleaseClassIfUnused();
  return window;
}

void DestroyModuleWindow(HWND window) {
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  ReleaseClassIfUnused();
}

void ReleaseClassIfUnused() {
  if (!g_class_registered || g_live_windows > 0) return;
  if (UnregisterClassW(kClassName, ModuleInstance())) g_class_registered = false;
}

int LiveWindowCount() { return g_live_windows; }

}  // namespace Win32
}  // namespace VSTGUI
