// Windows only: the module's window class and the windows made of it. The
// class is registered with the module's own instance (the DLL's, not the
// host's) when the first window is made, and unregistered when the last is
// gone: Windows keeps a DLL's classes after the DLL is unloaded.
#pragma once

#include <windows.h>

namespace VSTGUI {
namespace Win32 {

// What a window of ours is told; the object outlives its window or is told
// first that the window is gone.
class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;
  // WM_NCDESTROY: the window is gone, by our hand or with its parent.
  virtual void windowDestroyed(HWND window) = 0;
};

// The module's instance handle: the image this code is linked into.
HINSTANCE ModuleInstance();

// A window of the module's class whose messages go to the target; null on
// failure. A parent of HWND_MESSAGE makes a message-only window.
HWND CreateModuleWindow(DWORD style, HWND parent, int width, int height, WindowTarget* target);
// Destroys it (its target is told) and the class with the last window.
void DestroyModuleWindow(HWND window);
// Unregisters the class when no window of it is left (one destroyed with the
// host's window leaves it registered until then).
void ReleaseClassIfUnused();

}  // namespace Win32
}  // namespace VSTGUI
