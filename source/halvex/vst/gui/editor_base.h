// The editor framework: a VSTGUI editor of fixed default size whose widgets the
// concrete editor creates and names, and which a JSON style sheet configures
// by name. It turns control gestures into parameter edits on the controller,
// answers the host's parameter finder and context-menu target, and runs the
// 50 ms timer's framework work (style-file watch, a full redraw every 5 s,
// the controller's editor tick). User-interface thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "halvex/vst/gui/editor_style.h"
#include "halvex/vst/gui/editor_support.h"
#include "halvex/vst/gui/manual_opener.h"
#include "halvex/vst/gui/resource_cache.h"
#include "halvex/vst/on_editor_timer.h"
#include "vst3/ivstcontextmenu.h"
#include "vst3/ivstplugview.h"
#include "vst3/ustring.h"
#include "vst3/vsteditcontroller.h"
#include "vstgui/ccontrol.h"
#include "vstgui/cframe.h"
#include "vstgui/vstguieditor.h"

namespace halvex::vst {

class EmbeddedFiles;

template <class Params>
class EditorBase : public Steinberg::Vst::VSTGUIEditor,
                   public VSTGUI::IControlListener,
                   public Steinberg::Vst::IParameterFinder,
                   public Steinberg::Vst::IContextMenuTarget {
 public:
  using int32 = Steinberg::int32;
  using tresult = Steinberg::tresult;

  static constexpr std::int64_t kTimerPeriodMs = 50;
  static constexpr std::int64_t kFullRedrawInterval = 50'000'000;  // 5 s in 100 ns units
  static constexpr int32 kSizeSlack = 50;

  explicit EditorBase(Steinberg::Vst::EditController* controller)
      : Steinberg::Vst::VSTGUIEditor(controller), last_redraw_time_(EditorClockNow()) {
    if (timer_ != nullptr) timer_->setFireTime(static_cast<VSTGUI::uint32>(kTimerPeriodMs));
    setRect(Steinberg::ViewRect(0, 0, default_width_, default_height_));
  }

  ~EditorBase() override { resources_.reset(); }

  // --- The framework's editor operations ---------------------------------
  // A parameter's normalised value changed.
  virtual void setParameter(int32 /*tag*/, double /*value*/) {}
  // Create the widgets, add them to the frame and register them in views_.
  virtual void createViews() {}
  // The built-in style sheet.
  virtual std::string getDefaultStyle() = 0;
  // A style file that replaces the built-in one and is watched; "" for none.
  virtual std::string getStyleFilePath() = 0;
  // Where the style log is written; "" for nowhere.
  virtual std::string getStyleLogPath() = 0;
  virtual const EmbeddedFiles* getResourceFiles() = 0;
  virtual const EmbeddedFiles* getManualFiles() = 0;
  // Opens the user manual: the manual table unpacked into a new folder and
  // the page in the user's language handed to the shell.
  virtual void openManual() {
    if (const EmbeddedFiles* files = getManualFiles()) OpenManual(*files, DefaultManualSystem());
  }

  // --- FUnknown -----------------------------------------------------------
  tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
    QUERY_INTERFACE(iid, obj, Steinberg::Vst::IParameterFinder::iid, Steinberg::Vst::IParameterFinder)
    QUERY_INTERFACE(iid, obj, Steinberg::Vst::IContextMenuTarget::iid, Steinberg::Vst::IContextMenuTarget)
    return Steinberg::Vst::VSTGUIEditor::queryInterface(iid, obj);
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return Steinberg::Vst::VSTGUIEditor::addRef(); }
  Steinberg::uint32 PLUGIN_API release() override { return Steinberg::Vst::VSTGUIEditor::release(); }

  // --- Opening and closing ---------------------------------------------------
  bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& /*platform_type*/ =
                                         VSTGUI::PlatformType::kDefaultNative) override {
    if (frame_ != nullptr) return false;
    bool frame_opening = false;
    try {
      resources_ = std::make_unique<ResourceCache>(getResourceFiles());
      frame_ = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, default_width_, default_height_), this);
      frame_->setBackgroundColor(VSTGUI::CColor(127, 127, 127, 255));
      createViews();
      const std::string path = getStyleFilePath();
      style_text_ = path.empty() ? getDefaultStyle() : ReadWholeFile(path);
      applyStyle(style_text_);
      for (int32 tag = 0; tag < static_cast<int32>(Params::kCount); ++tag) {
        setParameter(tag, editController()->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(tag)));
      }
      frame_opening = true;
      frame_->open(parent);
      return true;
    } catch (...) {
      ReportCurrentException();
    }
    // What was built stays; a frame that exists is opened in the parent all
    // the same, so that a view reported as open really shows it. A frame whose
    // own opening failed is not tried again.
    if (frame_ == nullptr) return false;
    if (!frame_opening) {
      try {
        frame_->open(parent);
      } catch (...) {
        ReportCurrentException();
      }
    }
    return true;
  }

  void PLUGIN_API close() override {
    try {
      views_.clear();
      if (frame_ != nullptr) {
        VSTGUI::CFrame* frame = frame_;
        frame_ = nullptr;
        frame->forget();
      }
      resources_.reset();
    } catch (...) {
    }
  }

  // --- Size -----------------------------------------------------------------
  // One side of the host's rectangle held within the default and kSizeSlack
  // more. The host's numbers may be anything: the length is taken in 64 bits
  // (-2e9 to 2e9 is 4e9 long), and an end that would pass the int32 range
  // moves the start back instead.
  static void ClampSide(int32& begin, int32& end, int32 default_length) {
    const std::int64_t length = static_cast<std::int64_t>(end) - begin;
    const std::int64_t longest = std::int64_t{default_length} + kSizeSlack;
    const std::int64_t wanted = std::clamp<std::int64_t>(length, default_length, longest);
    if (wanted == length) return;
    const std::int64_t last = std::numeric_limits<int32>::max();
    if (begin + wanted > last) begin = static_cast<int32>(last - wanted);
    end = static_cast<int32>(begin + wanted);
  }

  tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override {
    if (rect == nullptr) return Steinberg::kInvalidArgument;
    ClampSide(rect->left, rect->right, default_width_);
    ClampSide(rect->top, rect->bottom, default_height_);
    return Steinberg::kResultOk;
  }
  tresult PLUGIN_API onSize(Steinberg::ViewRect* new_size) override {
    return Steinberg::Vst::VSTGUIEditor::onSize(new_size);
  }

  // --- Timer ----------------------------------------------------------------
  VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override {
    try {
      if (message == VSTGUI::CVSTGUITimer::kMsgTimer) {
        try {
          const std::string path = getStyleFilePath();
          if (!path.empty()) {
            std::string text = ReadWholeFile(path);
            if (text != style_text_) {
              style_text_ = std::move(text);
              applyStyle(style_text_);
            }
          }
        } catch (...) {
        }
        if (frame_ != nullptr) {
          const std::int64_t now = EditorClockNow();
          // Wrapping difference: a clock set back gives a negative one.
          const auto elapsed = static_cast<std::int64_t>(static_cast<std::uint64_t>(now) -
                                                         static_cast<std::uint64_t>(last_redraw_time_));
          if (elapsed > kFullRedrawInterval) {
            frame_->invalid();
            last_redraw_time_ = now;
          }
        }
        if (auto* hook = dynamic_cast<IOnEditorTimer*>(getController())) hook->onEditorTimer();
      }
      return Steinberg::Vst::VSTGUIEditor::notify(sender, message);
    } catch (...) {
      return VSTGUI::kMessageUnknown;
    }
  }

  // --- Controls ---------------------------------------------------------------
  void valueChanged(VSTGUI::CControl* control) override {
    try {
      const int32 tag = control->getTag();
      if (!isValidTag(tag)) return;
      const double value = control->getValue();
      const auto id = static_cast<Steinberg::Vst::ParamID>(tag);
      editController()->setParamNormalized(id, value);
      getController()->performEdit(id, value);
    } catch (...) {
    }
  }

  void controlBeginEdit(VSTGUI::CControl* control) override {
    try {
      const int32 tag = control->getTag();
      if (isValidTag(tag)) getController()->beginEdit(static_cast<Steinberg::Vst::ParamID>(tag));
    } catch (...) {
    }
  }

  void controlEndEdit(VSTGUI::CControl* control) override {
    try {
      const int32 tag = control->getTag();
      if (isValidTag(tag)) getController()->endEdit(static_cast<Steinberg::Vst::ParamID>(tag));
    } catch (...) {
    }
  }

  // A right click on a parameter control opens the host's context menu for
  // that parameter with the editor's two entries; 1 when the menu was made.
  int32 controlModifierClicked(VSTGUI::CControl* control, VSTGUI::CButtonState buttons) override {
    try {
      const int32 tag = control->getTag();
      if (!isValidTag(tag)) return 0;
      if ((buttons & VSTGUI::kRButton) == 0) return 0;
      if (HostRefusesContextMenu()) return 0;
      Steinberg::Vst::IComponentHandler* handler = getController()->getComponentHandler();
      if (handler == nullptr) return 0;
      Steinberg::FUnknownPtr<Steinberg::Vst::IComponentHandler3> handler3(handler);
      if (!handler3) return 0;
      const auto id = static_cast<Steinberg::Vst::ParamID>(tag);
      auto menu = Steinberg::owned(handler3->createContextMenu(static_cast<Steinberg::IPlugView*>(this), &id));
      if (!menu) return 0;
      addMenuEntry(*menu, ResetEntryTitle(), kResetCommandBase + tag);
      addMenuEntry(*menu, ManualEntryTitle(), kManualCommandBase + tag);
      VSTGUI::CPoint where;
      if (frame_ != nullptr && frame_->getCurrentMouseLocation(where)) {
        menu->popup(static_cast<Steinberg::UCoord>(where.x), static_cast<Steinberg::UCoord>(where.y));
      }
      return 1;
    } catch (...) {
      return 0;
    }
  }

  // --- IParameterFinder -------------------------------------------------------
  tresult PLUGIN_API findParameter(int32 x_pos, int32 y_pos, Steinberg::Vst::ParamID& result_tag) override {
    if (frame_ == nullptr) return Steinberg::kResultFalse;
    auto* control = dynamic_cast<VSTGUI::CControl*>(frame_->getViewAt(VSTGUI::CPoint(x_pos, y_pos)));
    if (control == nullptr || !isValidTag(control->getTag())) return Steinberg::kResultFalse;
    result_tag = static_cast<Steinberg::Vst::ParamID>(control->getTag());
    return Steinberg::kResultOk;
  }

  // --- IContextMenuTarget -----------------------------------------------------
  // Reset (1000 + tag): one whole gesture to the parameter's default. Manual
  // (2000 + tag): opens the manual.
  tresult PLUGIN_API executeMenuItem(int32 tag) override {
    try {
      const int32 parameter = tag % 1000;
      const int32 group = tag - parameter;
      if (group == kResetCommandBase) {
        if (parameter < 0 || !isValidTag(parameter)) return Steinberg::kResultFalse;
        const auto id = static_cast<Steinberg::Vst::ParamID>(parameter);
        const float value = Params::Default(id);
        getController()->beginEdit(id);
        editController()->setParamNormalized(id, value);
        getController()->performEdit(id, value);
        getController()->endEdit(id);
        return Steinberg::kResultOk;
      }
      if (group == kManualCommandBase) openManual();
      return Steinberg::kResultFalse;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // --- Style ------------------------------------------------------------------
  void applyStyle(const std::string& text) { ApplyStyleSheet(text, views_, getStyleLogPath()); }

  // For the concrete editor and tests.
  const ViewMap& views() const { return views_; }
  ResourceCache* resources() const { return resources_.get(); }
  const std::string& styleText() const { return style_text_; }
  std::int64_t lastRedrawTime() const { return last_redraw_time_; }
  int32 defaultWidth() const { return default_width_; }
  int32 defaultHeight() const { return default_height_; }

  static bool isValidTag(int32 tag) { return static_cast<Steinberg::uint32>(tag) < Params::kCount; }

 protected:
  Steinberg::Vst::IEditController* editController() const { return getController(); }

  ViewMap views_;
  std::unique_ptr<ResourceCache> resources_;
  int32 default_width_ = 800;
  int32 default_height_ = 492;
  std::string style_text_;
  std::int64_t last_redraw_time_;

 private:
  void addMenuEntry(Steinberg::Vst::IContextMenu& menu, const std::string& title, int32 command) {
    Steinberg::Vst::IContextMenuItem item{};
    Steinberg::ConstString(title).copyTo16(item.name, 0, 127);
    item.tag = command;
    item.flags = 0;
    menu.addItem(item, static_cast<Steinberg::Vst::IContextMenuTarget*>(this));
  }
};

}  // namespace halvex::vst
