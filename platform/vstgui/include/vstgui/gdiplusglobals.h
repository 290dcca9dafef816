// VSTGUI stand-in: GDI+ is started on the first enter and shut down on the
// last exit, so every user (editor, tests, tools) can hold it independently.
#pragma once

#include <cstdint>

namespace VSTGUI {

class GDIPlusGlobals {
 public:
  static void enter();
  static void exit();
  // Number of enters without their exit; for tests.
  static std::int32_t useCount();
};

}  // namespace VSTGUI
