// What an offline host may do with an editor that it attached without a real
// window: fire its 50 ms timer once, move the mouse over it, and write the
// whole frame as a PNG file.
// Reached by dynamic_cast from the plug view, never through queryInterface.
#pragma once

namespace orvanto {

class IOffscreenEditor {
 public:
  // One tick of the editor's timer (nothing while the editor is closed).
  virtual void fireTimer() = 0;
  // Draws the whole frame and writes it; false without a frame or on failure.
  virtual bool savePicture(const char* path) = 0;
  // The mouse moved to (x, y) in frame pixels, no button held, as a window
  // reports it (the views under it see it enter); nothing while closed.
  virtual void moveMouse(double x, double y) = 0;

 protected:
  ~IOffscreenEditor() = default;
};

}  // namespace orvanto
