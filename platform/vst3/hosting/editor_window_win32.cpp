#include "vst3/hosting/win32_editor_window.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "vst3/hosting/hosting.h"
#include "win32/dib_section.h"

namespace Steinberg {
namespace Win32 {
namespace {

constexpr wchar_t kClassName[] = L"HalvexHostEditorWindow";

// GDI+'s PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

LRESULT CALLBACK HostWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      // Black under the view, as the X11 host's window is.
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    case WM_PRINTCLIENT: {
      // PrintWindow: our black, then each child prints itself at its place
      // (Wine's WM_PRINT does not go down to the children).
      HDC dc = reinterpret_cast<HDC>(wparam);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        POINT origin;
        OffsetViewportOrgEx(dc, place.left, place.top, &origin);
        SendMessageW(child, WM_PRINTCLIENT, wparam, PRF_CLIENT | PRF_CHILDREN);
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The wheel comes to the window with the focus; as Windows 10 does for
      // windows without it, it goes on to the child under the pointer.
      POINT at = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ScreenToClient(window, &at);
      HWND child = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
      if (child != nullptr && child != window) return SendMessageW(child, WM_MOUSEWHEEL, wparam, lparam);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool RegisterHostClass() {
  static const bool registered = [] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &HostWindowProcedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class) != 0;
  }();
  return registered;
}

HWND Handle(void* window) { return static_cast<HWND>(window); }

bool SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  return SendInput(1, &input, sizeof(input)) == 1;
}

bool SendKey(WORD key, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return SendInput(1, &input, sizeof(input)) == 1;
}

}  // namespace

// The plug frame: resize requests go to the window.
class EditorWindow::Frame : public HostObject<IPlugFrame> {
 public:
  explicit Frame(EditorWindow* window) : window_(window) {}
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (obj == nullptr) return kInvalidArgument;
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IPlugFrame::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IPlugFrame*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override {
    return window_ != nullptr ? window_->resizeView(view, size) : kResultFalse;
  }
  EditorWindow* window_;
};

std::unique_ptr<EditorWindow> EditorWindow::create(std::string* error) {
  std::unique_ptr<EditorWindow> window(new EditorWindow);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
    if (error != nullptr) *error = "GDI+ did not start";
    return nullptr;
  }
  window->gdiplus_token_ = token;
  if (!RegisterHostClass()) {
    if (error != nullptr) *error = "cannot register the host's window class";
    return nullptr;
  }
  // The view's child window is not painted over by ours.
  HWND handle = CreateWindowExW(0, kClassName, L"Orvanto", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (handle == nullptr) {
    if (error != nullptr) *error = "cannot create the host's window (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  window->window_ = handle;
  window->resizeWindow(100, 100);
  ShowWindow(handle, SW_SHOWNORMAL);
  UpdateWindow(handle);
  window->frame_ = new Frame(window.get());
  window->pump();
  return window;
}

EditorWindow::~EditorWindow() {
  remove();
  if (frame_ != nullptr) {
    frame_->window_ = nullptr;
    frame_->release();
  }
  destroyWindow();
  if (gdiplus_token_ != 0) Gdiplus::GdiplusShutdown(gdiplus_token_);
}

tresult EditorWindow::embed(IPlugView* view) {
  if (view == nullptr || view_.holds() || !window_) return kInvalidArgument;
  ViewRect size;
  if (view->getSize(&size) == kResultOk) resizeWindow(size.getWidth(), size.getHeight());
  return view_.attach(view, frame_, window_, kPlatformTypeHWND);
}

tresult EditorWindow::remove() { return view_.remove(); }

void EditorWindow::destroyWindow() {
  if (window_ == nullptr) return;
  DestroyWindow(Handle(window_));
  window_ = nullptr;
  pump();
}

int EditorWindow::childWindowCount() const {
  if (window_ == nullptr) return 0;
  int count = 0;
  for (HWND child = GetWindow(Handle(window_), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    ++count;
  }
  return count;
}

std::string EditorWindow::childModuleFile() const {
  if (window_ == nullptr) return "";
  HWND child = GetWindow(Handle(window_), GW_CHILD);
  if (child == nullptr) return "";
  auto* instance = reinterpret_cast<HMODULE>(GetWindowLongPtrW(child, GWLP_HINSTANCE));
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(instance, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(path, length) : "";
}

void EditorWindow::pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void EditorWindow::pumpFor(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    pump();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
  }
}

tresult EditorWindow::resizeView(IPlugView* view, ViewRect* size) {
  return PlugViewHost::answerResize(view, size, [this](int width, int height) { resizeWindow(width, height); });
}

void EditorWindow::resizeWindow(int width, int height) {
  if (window_ == nullptr || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  // The client area is the view's size; the frame around it is added.
  RECT outer = {0, 0, width, height};
  const DWORD style = static_cast<DWORD>(GetWindowLongW(Handle(window_), GWL_STYLE));
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  SetWindowPos(Handle(window_), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool EditorWindow::screenPoint(int x, int y, long* screen_x, long* screen_y) const {
  if (window_ == nullptr) return false;
  POINT at = {x, y};
  if (!ClientToScreen(Handle(window_), &at)) return false;
  *screen_x = at.x;
  *screen_y = at.y;
  return true;
}

bool EditorWindow::moveTo(int x, int y) {
  long sx = 0, sy = 0;
  if (!screenPoint(x, y, &sx, &sy)) return false;
  // Absolute input is in 65536ths of the primary screen; rounded up, it
  // lands on the pixel itself.
  const int screen_width = std::max(GetSystemMetrics(SM_CXSCREEN), 1);
  const int screen_height = std::max(GetSystemMetrics(SM_CYSCREEN), 1);
  const LONG dx = static_cast<LONG>((sx * 65536 + screen_width - 1) / screen_width);
  const LONG dy = static_cast<LONG>((sy * 65536 + screen_height - 1) / screen_height);
  SetCursorPos(static_cast<int>(sx), static_cast<int>(sy));
  return SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, dx, dy);
}

bool EditorWindow::click(int x, int y, int button, bool shift, bool control) {
  DWORD down = 0, up = 0;
  switch (button) {
    case 1:
      down = MOUSEEVENTF_LEFTDOWN, up = MOUSEEVENTF_LEFTUP;
      break;
    case 2:
      down = MOUSEEVENTF_MIDDLEDOWN, up = MOUSEEVENTF_MIDDLEUP;
      break;
    case 3:
      down = MOUSEEVENTF_RIGHTDOWN, up = MOUSEEVENTF_RIGHTUP;
      break;
    default:
      return false;
  }
  if (!moveTo(x, y)) return false;
  bool ok = true;
  if (shift) ok = SendKey(VK_SHIFT, true) && ok;
  if (control) ok = SendKey(VK_CONTROL, true) && ok;
  ok = SendMouse(down) && ok;
  ok = SendMouse(up) && ok;
  if (control) ok = SendKey(VK_CONTROL, false) && ok;
  if (shift) ok = SendKey(VK_SHIFT, false) && ok;
  return ok;
}

bool EditorWindow::wheel(int x, int y, int notches) {
  if (!moveTo(x, y)) return false;
  return SendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA));
}

bool EditorWindow::capture(std::vector<std::uint32_t>* pixels, bool print) {
  if (window_ == nullptr || pixels == nullptr || width_ <= 0 || height_ <= 0) return false;
  void* bits = nullptr;
  HBITMAP section = hx_win32::CreateTopDownDibSection(width_, height_, &bits);
  if (section == nullptr) return false;
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, section);
  bool ok = false;
  if (print) {
    ok = PrintWindow(Handle(window_), memory, PW_CLIENTONLY) != 0;
  } else {
    HDC screen = GetDC(Handle(window_));
    ok = screen != nullptr && BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY) != 0;
    if (screen != nullptr) ReleaseDC(Handle(window_), screen);
  }
  GdiFlush();
  if (ok) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels->resize(count);
    std::memcpy(pixels->data(), bits, count * 4);
    for (std::uint32_t& p : *pixels) p &= 0xffffff;
  }
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(section);
  return ok;
}

bool EditorWindow::savePng(const std::string& path, std::string* error, bool print) {
  std::vector<std::uint32_t> pixels;
  if (!capture(&pixels, print)) {
    if (error != nullptr) *error = "no picture of the window";
    return false;
  }
  Gdiplus::Bitmap bitmap(width_, height_, width_ * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()));
  // Paths from tests and tools are ASCII; GDI+ takes them wide.
  std::wstring wide_path;
  for (unsigned char c : path) wide_path.push_back(static_cast<wchar_t>(c));
  if (bitmap.Save(wide_path.c_str(), &kPngEncoder, nullptr) != Gdiplus::Ok) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace Win32
}  // namespace Steinberg
