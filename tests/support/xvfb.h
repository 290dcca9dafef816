// A private X server for the tests that open windows: Xvfb on a free display
// (24-bit, 1280x1024, no window manager), started once for the test program
// and named in DISPLAY. The program fails if Xvfb cannot be started.
#pragma once

#include <string>

namespace halvex::test {

// One Xvfb process; stopped when destroyed.
class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer() { stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts it; its display name (":N") in *display, or false with a reason.
  bool start(std::string* display, std::string* error);
  void stop();

 private:
  int pid_ = 0;
};

// The program's server: started once, named in DISPLAY.
bool StartXvfb(std::string* error);
void StopXvfb();

// Registers the server as a GoogleTest environment; call before RUN_ALL_TESTS
// or from a static initialiser.
void UseXvfb();

}  // namespace halvex::test
