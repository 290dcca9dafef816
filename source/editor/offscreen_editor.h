// What an offline host may do with an editor that it attached without a real
// window: fire its 50 ms timer once, and write the whole frame as a PNG file.
// Reached by dynamic_cast from the plug view, never through queryInterface.
#pragma once

namespace orvanto {

class IOffscreenEditor {
 public:
  // One tick of the editor's timer (nothing while the editor is closed).
  virtual void fireTimer() = 0;
  // Draws the whole frame and writes it; false without a frame or on failure.
  virtual bool savePicture(const char* path) = 0;

 protected:
  ~IOffscreenEditor() = default;
};

}  // namespace orvanto
