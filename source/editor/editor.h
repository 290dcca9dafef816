// The plug-in's editor: 201 widgets created empty and named by the keys of
// the built-in layout, the four knobs kept in step with the parameters, the
// 50 ms refresh from the chart's snapshot and the 32 track buttons.
// User-interface thread only.
#pragma once

#include <string>

#include "editor/offscreen_editor.h"
#include "model/parameters.h"
#include "halvex/vst/gui/editor_base.h"

namespace halvex::vst {
class HXRect;
class MyKnob;
class OrvantoChart;
}  // namespace halvex::vst

namespace orvanto {

class Controller;
struct ChartSnapshot;

class Editor : public halvex::vst::EditorBase<Parameters>, public IOffscreenEditor {
 public:
  explicit Editor(Steinberg::Vst::EditController* controller);
  ~Editor() override;

  // Knobs follow tags 1 to 4; every other tag changes nothing.
  void setParameter(int32 tag, double value) override;
  void createViews() override;
  std::string getDefaultStyle() override;
  // No style file is read or watched and no style log is written.
  std::string getStyleFilePath() override;
  std::string getStyleLogPath() override;
  const halvex::vst::EmbeddedFiles* getResourceFiles() override;
  const halvex::vst::EmbeddedFiles* getManualFiles() override;

  // The refresh first, then the framework's tick work; 0 on any exception.
  VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

  // Registers the view under the name (a later one replaces the entry; the
  // earlier view stays in the frame) and gives it to the frame.
  void addNamedView(const std::string& name, VSTGUI::CView* view);
  // The registered view or null; an unknown name leaves an empty entry.
  VSTGUI::CView* findView(const std::string& name);

  // The refresh with a given snapshot in place of the chart state's: what a
  // tick does after taking its snapshot. False when the tick would have
  // ended before (no product controller, no chart view or knob).
  bool refreshFrom(const ChartSnapshot& snapshot);

  VSTGUI::CFrame* frame() const { return frame_; }

  void fireTimer() override;
  bool savePicture(const char* path) override;

 private:
  struct Essentials {
    Controller* controller = nullptr;
    halvex::vst::OrvantoChart* chart = nullptr;
    halvex::vst::MyKnob* compensation = nullptr;
    halvex::vst::MyKnob* output_mode = nullptr;
  };
  bool findEssentials(Essentials& found);
  void onTimer();
  void show(const Essentials& found, const ChartSnapshot& snapshot);
};

// Switch of track 0 to 31 as the controller holds it, clamped to [0, 1]; 0
// for any other track.
float GetTrackSwitch(Editor& editor, int track);
// One whole edit of the track's switch: begin, set, perform, end. Nothing for
// a track outside 0 to 31.
void SetTrackSwitch(Editor& editor, int track, float value);

// The click callback of track hit area `track`: a left click toggles the
// track, a right click solos it or, when it is already the only one on,
// turns every track on.
struct TrackButton {
  Editor* editor = nullptr;
  std::int32_t track = 0;
  float (*getter)(Editor&, int) = &GetTrackSwitch;
  void (*setter)(Editor&, int, float) = &SetTrackSwitch;

  void onMouseDown(VSTGUI::CPoint where, VSTGUI::CButtonState buttons) const;
};

}  // namespace orvanto
