// Fakes for the editor frame's tests: a controller that records edits and
// forwards value changes to the open editor, a host component handler with
// context menus, and a small parameter set.
#pragma once

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "halvex/vst/gui/editor_base.h"
#include "halvex/vst/gui/embedded_files.h"
#include "vst3/ivstcontextmenu.h"
#include "vst3/ivsteditcontroller.h"
#include "vst3/ustring.h"
#include "vst3/vsteditcontroller.h"

namespace editor_test {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct TestParams {
  static constexpr std::uint32_t kCount = 37;
  static float Default(std::uint32_t tag) { return static_cast<float>(tag) / 64.f; }
};

// Counted object on the host's side; starts at one reference.
template <class... Interfaces>
class HostSide : public Interfaces... {
 public:
  uint32 PLUGIN_API addRef() override { return ++references; }
  uint32 PLUGIN_API release() override { return --references; }  // owned by the test
  std::atomic<uint32> references{1};
};

class TestMenu : public HostSide<IContextMenu> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IContextMenu::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IContextMenu*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  int32 PLUGIN_API getItemCount() override { return static_cast<int32>(items.size()); }
  tresult PLUGIN_API getItem(int32, Item&, IContextMenuTarget**) override { return kNotImplemented; }
  tresult PLUGIN_API addItem(const Item& item, IContextMenuTarget* target) override {
    items.push_back(item);
    targets.push_back(target);
    return kResultOk;
  }
  tresult PLUGIN_API removeItem(const Item&, IContextMenuTarget*) override { return kNotImplemented; }
  tresult PLUGIN_API popup(UCoord x, UCoord y) override {
    popups.push_back({x, y});
    return kResultOk;
  }

  std::vector<Item> items;
  std::vector<IContextMenuTarget*> targets;
  std::vector<std::pair<int32, int32>> popups;
};

// The host's component handler; with_menus gives it the third interface.
class TestHandler : public HostSide<IComponentHandler, IComponentHandler3> {
 public:
  explicit TestHandler(std::vector<std::string>* log, bool with_menus = true)
      : log_(log), with_menus_(with_menus) {}

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IComponentHandler::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IComponentHandler*>(this);
      return kResultOk;
    }
    if (with_menus_ && std::memcmp(iid, IComponentHandler3::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IComponentHandler3*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API beginEdit(ParamID id) override { return record("begin " + std::to_string(id)); }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue v) override {
    return record("perform " + std::to_string(id) + " " + std::to_string(v));
  }
  tresult PLUGIN_API endEdit(ParamID id) override { return record("end " + std::to_string(id)); }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
  IContextMenu* PLUGIN_API createContextMenu(IPlugView* view, const ParamID* id) override {
    menu_views.push_back(view);
    menu_ids.push_back(id != nullptr ? static_cast<int64>(*id) : -1);
    if (!give_menu) return nullptr;
    menu.addRef();  // the caller's reference
    return &menu;
  }

  TestMenu menu;
  bool give_menu = true;
  std::vector<IPlugView*> menu_views;
  std::vector<int64> menu_ids;

 private:
  tresult record(const std::string& line) {
    log_->push_back(line);
    return kResultOk;
  }
  std::vector<std::string>* log_;
  bool with_menus_;
};

class TestEditor;

// Stands in for the product's controller: keeps values by tag and passes
// every change on to the open editor, as the framework's controller does.
class TestController : public EditController {
 public:
  explicit TestController(std::vector<std::string>* log) : log_(log) {
    for (int i = 0; i < 37; ++i) values[i] = 0.01 * i;
  }
  ParamValue PLUGIN_API getParamNormalized(ParamID tag) override { return tag < 37 ? values[tag] : 0.0; }
  tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;

  double values[37];
  TestEditor* editor = nullptr;

 private:
  std::vector<std::string>* log_;
};

class TickingController : public TestController, public halvex::vst::IOnEditorTimer {
 public:
  using TestController::TestController;
  void onEditorTimer() override { ++ticks; }
  int ticks = 0;
};

class TestEditor : public halvex::vst::EditorBase<TestParams> {
 public:
  TestEditor(EditController* controller, std::vector<std::string>* log)
      : halvex::vst::EditorBase<TestParams>(controller), log_(log) {}

  void setParameter(int32 tag, double value) override {
    log_->push_back("editor " + std::to_string(tag) + " " + std::to_string(value));
  }
  void createViews() override {
    if (make_views) make_views(*this);
  }
  std::string getDefaultStyle() override {
    ++default_style_reads;
    return default_style;
  }
  std::string getStyleFilePath() override { return style_file; }
  std::string getStyleLogPath() override { return style_log; }
  const halvex::vst::EmbeddedFiles* getResourceFiles() override {
    return files_override != nullptr ? files_override : &files;
  }
  const halvex::vst::EmbeddedFiles* getManualFiles() override { return &files; }
  void openManual() override { ++manual_opened; }

  // For the tests: register a view under a name and add it to the frame.
  void addNamedView(const std::string& name, VSTGUI::CView* view) {
    frame_->addView(view);
    views_[name] = view;
  }
  VSTGUI::CFrame* frame() const { return frame_; }

  std::function<void(TestEditor&)> make_views;
  std::string default_style;
  std::string style_file;
  std::string style_log;
  int default_style_reads = 0;
  int manual_opened = 0;
  halvex::vst::EmbeddedFiles files;
  const halvex::vst::EmbeddedFiles* files_override = nullptr;

 private:
  std::vector<std::string>* log_;
};

inline tresult PLUGIN_API TestController::setParamNormalized(ParamID tag, ParamValue value) {
  log_->push_back("set " + std::to_string(tag) + " " + std::to_string(value));
  if (tag < 37) values[tag] = value;
  if (editor != nullptr) editor->setParameter(static_cast<int32>(tag), value);
  return kResultOk;
}

}  // namespace editor_test
