// GDI+ with what it needs before it. On Windows these are the real headers,
// in the order GDI+ requires (the Win32 types, then IStream, then GDI+);
// elsewhere our Win32 stand-in and our GDI+ layer.
#pragma once

#include <windows.h>
#if defined(_WIN32)
#include <objidl.h>
#endif
#include <gdiplus.h>

#include <new>
#include <utility>

namespace hx_gdiplus {

// A GDI+ object on the heap, or null when memory runs out. The real classes
// allocate through GDI+ (GdipAlloc, which returns null instead of throwing)
// with an operator new of their own that hides the global nothrow form; the
// object is then built in that block, and delete gives it back to GDI+.
template <class T, class... Args>
T* NewObject(Args&&... args) noexcept {
  if constexpr (requires { T::operator new(sizeof(T)); }) {
    void* block = T::operator new(sizeof(T));
    if (block == nullptr) return nullptr;
    return ::new (block) T(std::forward<Args>(args)...);
  } else {
    return new (std::nothrow) T(std::forward<Args>(args)...);
  }
}

}  // namespace hx_gdiplus
