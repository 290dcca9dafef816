#pragma once
// The controller's hook for an open editor's timer tick. Reached by
// dynamic_cast from the editor, never through queryInterface.

namespace halvex::vst {

class IOnEditorTimer {
 public:
  virtual void onEditorTimer() = 0;

 protected:
  ~IOnEditorTimer() = default;
};

}  // namespace halvex::vst
