// Synthetic input for the window tests, through XTest on a connection of
// the test's own. Xlib stays in its own file: its macros clash with GDI+
// and GoogleTest names.
#pragma once

#include <cstdint>

namespace x11_test {

enum class Key { kShift, kControl, kAlt };

class XInput {
 public:
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  // False when there is no display or no XTest on it.
  bool ok() const { return display_ != nullptr && xtest_; }
  // Screen coordinates; each call waits until the server has taken it.
  void moveTo(int x, int y);
  void button(unsigned int which, bool down);
  void key(Key which, bool down);
  // A window's size as the server has it; false for no such window.
  bool windowSize(std::uint32_t window, int* width, int* height);

 private:
  void* display_ = nullptr;
  bool xtest_ = false;
};

}  // namespace x11_test
