// The product's controller with every edit call, the host's and its own,
// written into one shared log, and an editor made through createView.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "editor/editor.h"
#include "vst3/hosting/hosting.h"
#include "vst3/ivsteditcontroller.h"

namespace editor_test {

using namespace Steinberg;
using namespace Steinberg::Vst;

using Log = std::vector<std::string>;

inline std::string Begin(int tag) { return "begin " + std::to_string(tag); }
inline std::string Set(int tag, double v) { return "set " + std::to_string(tag) + " " + std::to_string(v); }
inline std::string Perform(int tag, double v) { return "perform " + std::to_string(tag) + " " + std::to_string(v); }
inline std::string End(int tag) { return "end " + std::to_string(tag); }
// One whole edit as the controller and the host see it.
inline Log Edit(int tag, double v) { return {Begin(tag), Set(tag, v), Perform(tag, v), End(tag)}; }

// The host's component handler; owned by the test.
class LoggingHandler : public IComponentHandler {
 public:
  explicit LoggingHandler(Log* log) : log_(log) {}
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IComponentHandler::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IComponentHandler*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return ++references_; }
  uint32 PLUGIN_API release() override { return --references_; }
  tresult PLUGIN_API beginEdit(ParamID id) override { return record(Begin(static_cast<int>(id))); }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue v) override {
    return record(Perform(static_cast<int>(id), v));
  }
  tresult PLUGIN_API endEdit(ParamID id) override { return record(End(static_cast<int>(id))); }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

 private:
  tresult record(const std::string& line) {
    log_->push_back(line);
    return kResultOk;
  }
  Log* log_;
  std::atomic<uint32> references_{1};
};

// The product's controller, without a chart worker (frames are processed by
// hand), writing its own value changes and frame requests into the log.
class LoggingController : public orvanto::Controller {
 public:
  explicit LoggingController(Log* log) : orvanto::Controller(NoWorker()), log_(log) {}
  tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override {
    log_->push_back(Set(static_cast<int>(tag), value));
    return orvanto::Controller::setParamNormalized(tag, value);
  }
  ParamValue PLUGIN_API getParamNormalized(ParamID tag) override {
    if (fail_reads) throw std::runtime_error("no value");
    return orvanto::Controller::getParamNormalized(tag);
  }
  void onEditorTimer() override {
    log_->push_back("frame request");
    orvanto::Controller::onEditorTimer();
  }
  bool fail_reads = false;

 private:
  static orvanto::ChartState::Options NoWorker() {
    orvanto::ChartState::Options options;
    options.start_worker = false;
    return options;
  }
  Log* log_;
};

// An initialised controller with a host handler, and its editor made through
// createView and attached to a window.
class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    controller_ = new LoggingController(&log_);
    host_ = new HostApplication;
    ASSERT_EQ(controller_->initialize(host_), kResultOk);
    controller_->setComponentHandler(&handler_);
    view_ = controller_->createView(ViewType::kEditor);
    editor_ = dynamic_cast<orvanto::Editor*>(view_);
    ASSERT_NE(editor_, nullptr);
    ASSERT_EQ(view_->attached(&window_, kPlatformTypeX11EmbedWindowID), kResultOk);
    log_.clear();
  }
  void TearDown() override {
    if (view_ != nullptr) {
      view_->removed();
      view_->release();
    }
    controller_->setComponentHandler(nullptr);
    controller_->terminate();
    EXPECT_EQ(controller_->release(), 0u);
    host_->release();
  }

  template <class T>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(editor_->findView(name));
  }
  VSTGUI::CMessageResult tick() { return editor_->notify(editor_->getTimer(), VSTGUI::CVSTGUITimer::kMsgTimer); }

  Log log_;
  LoggingHandler handler_{&log_};
  LoggingController* controller_ = nullptr;
  HostApplication* host_ = nullptr;
  IPlugView* view_ = nullptr;
  orvanto::Editor* editor_ = nullptr;
  int window_ = 0;
};

}  // namespace editor_test
