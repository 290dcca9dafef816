#include "support/x11_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace x11_test {
namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XInput::XInput() {
  Display* display = XOpenDisplay(nullptr);
  display_ = display;
  if (display == nullptr) return;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(display, &event_base, &error_base, &major, &minor) != 0;
}

XInput::~XInput() {
  if (display_ != nullptr) XCloseDisplay(AsDisplay(display_));
}

void XInput::moveTo(int x, int y) {
  Display* display = AsDisplay(display_);
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
}

void XInput::button(unsigned int which, bool down) {
  Display* display = AsDisplay(display_);
  XTestFakeButtonEvent(display, which, down ? True : False, CurrentTime);
  XSync(display, False);
}

void XInput::key(Key which, bool down) {
  Display* display = AsDisplay(display_);
  const KeySym symbol = which == Key::kShift ? XK_Shift_L : which == Key::kControl ? XK_Control_L : XK_Alt_L;
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
  XSync(display, False);
}

namespace {

int g_errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

}  // namespace

bool XInput::windowSize(std::uint32_t window, int* width, int* height) {
  Display* display = AsDisplay(display_);
  // A window that is gone is an answer here, not the end of the test.
  XErrorHandler previous = XSetErrorHandler(&CountError);
  g_errors = 0;
  XWindowAttributes attributes;
  const bool ok = XGetWindowAttributes(display, static_cast<Window>(window), &attributes) != 0 && g_errors == 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!ok) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

}  // namespace x11_test
