// The 32 track hit areas as one button group over the track switches.
#include "controller/controller.h"
#include "editor/editor.h"

namespace orvanto {

namespace {

// The buttons and modifiers the group looks at: left, middle, right, Shift
// and Control. Alt, the Apple key, double click and buttons 4 and 5 are not
// among them.
constexpr std::int32_t kButtonMask = VSTGUI::kLButton | VSTGUI::kMButton | VSTGUI::kRButton | VSTGUI::kShift |
                                     VSTGUI::kControl;
static_assert(kButtonMask == 0x30e);

bool IsTrack(int track) { return track >= 0 && track < kTrackCount; }

Steinberg::Vst::ParamID TagOf(int track) { return static_cast<Steinberg::Vst::ParamID>(kTrackSwitch0 + track); }

}  // namespace

float GetTrackSwitch(Editor& editor, int track) {
  if (!IsTrack(track)) return 0.0f;
  Steinberg::Vst::IEditController* controller = editor.getController();
  return Clamp01(static_cast<float>(controller->getParamNormalized(TagOf(track))));
}

void SetTrackSwitch(Editor& editor, int track, float value) {
  if (!IsTrack(track)) return;
  Steinberg::Vst::EditController* controller = editor.getController();
  const Steinberg::Vst::ParamID tag = TagOf(track);
  const double normalized = value;
  controller->beginEdit(tag);
  static_cast<Steinberg::Vst::IEditController*>(controller)->setParamNormalized(tag, normalized);
  controller->performEdit(tag, normalized);
  controller->endEdit(tag);
}

void TrackButton::onMouseDown(VSTGUI::CPoint /*where*/, VSTGUI::CButtonState buttons) const {
  if (editor == nullptr || dynamic_cast<Controller*>(editor->getController()) == nullptr) return;
  const std::int32_t pressed = buttons & kButtonMask;
  if (pressed == VSTGUI::kLButton) {
    setter(*editor, track, getter(*editor, track) < 0.5f ? 1.0f : 0.0f);
    return;
  }
  if (pressed != VSTGUI::kRButton) return;
  // Soloed: this track on and every other off; the reads stop at the first
  // track that says otherwise.
  bool soloed = true;
  for (int i = 0; i < kTrackCount && soloed; ++i) {
    const bool on = getter(*editor, i) >= 0.5f;
    soloed = i == track ? on : !on;
  }
  for (int i = 0; i < kTrackCount; ++i) setter(*editor, i, i == track || soloed ? 1.0f : 0.0f);
}

}  // namespace orvanto
