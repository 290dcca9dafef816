#include "editor/editor.h"

#include <memory>
#include <string>

#include "chart/orvanto_chart.h"
#include "controller/controller.h"
#include "editor/widget_names.h"
#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"

namespace orvanto {

namespace {

constexpr int kCompensationLabels = 4;
constexpr int kOutputModeLabels = 4;
constexpr int kRatioLabels = 3;
constexpr int kSpeedLabels = 3;

}  // namespace

Steinberg::IPlugView* CreateEditorView(Controller& controller) { return new Editor(&controller); }

Editor::Editor(Steinberg::Vst::EditController* controller) : EditorBase<Parameters>(controller) {}

Editor::~Editor() = default;

void Editor::addNamedView(const std::string& name, VSTGUI::CView* view) {
  views_[name] = view;
  try {
    frame_->addView(view);
  } catch (...) {
    // The caller still owns the view: no entry may point at it.
    views_.erase(name);
    throw;
  }
}

VSTGUI::CView* Editor::findView(const std::string& name) { return views_[name]; }

void Editor::createViews() {
  using namespace halvex::vst;
  const VSTGUI::CPoint origin(0, 0);
  ResourceCache* resources = resources_.get();
  // Each widget is held until the frame owns it, so a failed name or
  // registration frees it.
  auto add = [this](std::unique_ptr<VSTGUI::CView> view, const std::string& name) {
    addNamedView(name, view.get());
    view.release();
  };
  auto text = [&] { return std::make_unique<HXText>(origin, resources); };
  auto labels = [&](const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) add(text(), names::IndexedName(prefix, i));
  };
  auto knob = [&](std::int32_t tag, std::int32_t steps) {
    return std::make_unique<MyKnob>(origin, static_cast<VSTGUI::IControlListener*>(this), tag, resources, steps);
  };

  add(std::make_unique<HXRect>(), names::Background());
  add(std::make_unique<HXLine>(origin), names::TitleFrame());
  add(text(), names::TitleLabel());
  add(std::make_unique<HXLine>(origin), names::SeparateLine1());
  add(std::make_unique<OrvantoChart>(origin, resources), names::OrvantoChart());

  add(knob(kCompensation, 3), names::CompensationKnob());
  labels(names::CompensationTickLabel(), kCompensationLabels);
  add(text(), names::CompensationLabel());
  add(knob(kOutputMode, 3), names::OutputModeKnob());
  labels(names::OutputModeTickLabel(), kOutputModeLabels);
  add(text(), names::OutputModeLabel());
  add(knob(kIntensity, 0), names::RatioKnob());
  labels(names::RatioTickLabel(), kRatioLabels);
  add(text(), names::RatioLabel());
  add(knob(kSpeed, 0), names::SpeedKnob());
  labels(names::SpeedTickLabel(), kSpeedLabels);
  add(text(), names::SpeedLabel());

  add(text(), names::TrackLabel());
  add(text(), names::ShareLabel());
  add(text(), names::InterferenceLabel());
  add(text(), names::SoloLabel());
  labels(names::TrackLabel(), kTrackCount);
  for (const std::string& prefix :
       {names::TrackMouseRect(), names::ShareRect(), names::InterferenceRect(), names::SoloRect()}) {
    for (int t = 0; t < kTrackCount; ++t) add(std::make_unique<HXRect>(), names::IndexedName(prefix, t));
  }

  add(text(), names::TotalInterferenceWetLabel());
  add(text(), names::TotalInterferenceWetValueLabel());
  add(text(), names::TotalInterferenceDryLabel());
  add(text(), names::TotalInterferenceDryValueLabel());
  add(text(), names::ActiveShareLabel());
  add(text(), names::ActiveShareValueLabel());
  add(text(), names::ActiveInterferenceWetLabel());
  add(text(), names::ActiveInterferenceWetValueLabel());
  add(text(), names::ActiveInterferenceDryLabel());
  add(text(), names::ActiveInterferenceDryValueLabel());

  for (int t = 0; t < kTrackCount; ++t) {
    auto* area = dynamic_cast<HXRect*>(findView(names::IndexedName(names::TrackMouseRect(), t)));
    if (area == nullptr) continue;
    const TrackButton button{this, t, &GetTrackSwitch, &SetTrackSwitch};
    area->mouse_down_callback_ = [button](VSTGUI::CPoint where, VSTGUI::CButtonState buttons) {
      button.onMouseDown(where, buttons);
    };
  }
}

void Editor::setParameter(int32 tag, double value) {
  try {
    std::string name;
    switch (tag) {
      case kIntensity: name = names::RatioKnob(); break;
      case kCompensation: name = names::CompensationKnob(); break;
      case kSpeed: name = names::SpeedKnob(); break;
      case kOutputMode: name = names::OutputModeKnob(); break;
      default: return;
    }
    if (auto* knob = dynamic_cast<halvex::vst::MyKnob*>(views_[name])) knob->setValue(static_cast<float>(value));
  } catch (...) {
  }
}

std::string Editor::getDefaultStyle() {
  const halvex::vst::EmbeddedFiles* files = getResourceFiles();
  return files != nullptr ? files->getText(names::LayoutEntry()) : std::string();
}

std::string Editor::getStyleFilePath() { return std::string(); }

std::string Editor::getStyleLogPath() { return std::string(); }

const halvex::vst::EmbeddedFiles* Editor::getResourceFiles() { return halvex::vst::GetResourceFiles(); }

void Editor::fireTimer() {
  if (timer_ != nullptr) timer_->fire();
}

bool Editor::savePicture(const char* path) {
  return frame_ != nullptr && path != nullptr && frame_->saveAsPng(path);
}

const halvex::vst::EmbeddedFiles* Editor::getManualFiles() {
  static const std::unique_ptr<halvex::vst::EmbeddedFiles> files = halvex::vst::BuildManualFiles();
  return files.get();
}

}  // namespace orvanto
