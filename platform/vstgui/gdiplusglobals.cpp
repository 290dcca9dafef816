#include "vstgui/gdiplusglobals.h"

#include <mutex>

#include "gdiplus_api.h"

namespace VSTGUI {
namespace {

std::mutex& GlobalsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::int32_t use_count = 0;
ULONG_PTR startup_token = 0;

}  // namespace

void GDIPlusGlobals::enter() {
  std::lock_guard<std::mutex> lock(GlobalsMutex());
  if (use_count++ == 0) {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&startup_token, &input, nullptr);
  }
}

void GDIPlusGlobals::exit() {
  std::lock_guard<std::mutex> lock(GlobalsMutex());
  if (use_count == 0) return;  // an exit without its enter changes nothing
  if (--use_count == 0) {
    Gdiplus::GdiplusShutdown(startup_token);
    startup_token = 0;
  }
}

std::int32_t GDIPlusGlobals::useCount() {
  std::lock_guard<std::mutex> lock(GlobalsMutex());
  return use_count;
}

}  // namespace VSTGUI
