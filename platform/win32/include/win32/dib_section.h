// Windows only: a top-down 32-bit DIB section, the pixels GDI+ draws into
// as PARGB (the same bytes: blue, green, red, alpha) and GDI blits from or
// into.
#pragma once

#if defined(_WIN32)

#include <windows.h>

namespace hx_win32 {

// width by height pixels at *bits; null (and *bits null) where it cannot be
// made. The caller deletes it with DeleteObject.
inline HBITMAP CreateTopDownDibSection(int width, int height, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (section != nullptr && pixels == nullptr) {
    DeleteObject(section);
    section = nullptr;
  }
  *bits = section != nullptr ? pixels : nullptr;
  return section;
}

}  // namespace hx_win32

#endif
