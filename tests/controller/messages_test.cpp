// Messages between processor and controller, the frame request on the editor
// timer, and the open-editor list.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "chart/spin_lock_guard.h"
#include "controller/frame_message.h"
#include "support/host_fakes.h"
#include "test_controller.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using halvex::test::HandlerCall;
using halvex::test::RecordingHandler;
using halvex::test::RecordingPeer;
using halvex::test::RefusingHost;
using controller_test::TestController;
using controller_test::TestEditor;

namespace {

IPtr<IMessage> Message(const char* id) {
  auto message = owned<IMessage>(new HostMessage);
  if (id) message->setMessageID(id);
  return message;
}

TEST(FrameMessage, AcceptedOnlyForWholeFramesOfTheCount) {
  const struct {
    const char* name;
    bool has_count;
    int64 count;
    bool has_bytes;
    std::size_t size;
    tresult result;
  } cases[] = {
      {"three frames", true, 3, true, 99216, kResultOk},
      {"one byte short", true, 3, true, 99215, kResultFalse},
      {"one byte over", true, 3, true, 99217, kResultFalse},
      {"one frame", true, 1, true, 33072, kResultOk},
      {"nothing", true, 0, true, 0, kResultOk},
      {"count 0 with a frame", true, 0, true, 33072, kResultFalse},
      {"negative count, no data", true, -1, true, 0, kResultFalse},
      {"count too small", true, 2, true, 99216, kResultFalse},
      // 2^60 + 1 frames would wrap to 33,072 bytes in a 64-bit product.
      {"product that wraps", true, (int64{1} << 60) + 1, true, 33072, kResultFalse},
      {"largest count", true, std::numeric_limits<int64>::max(), true, 33072, kResultFalse},
      {"smallest count", true, std::numeric_limits<int64>::min(), true, 0, kResultFalse},
      {"no count", false, 0, true, 33072, kResultFalse},
      {"no bytes", true, 1, false, 0, kResultFalse},
  };
  for (const auto& c : cases) {
    IPtr<IMessage> m = Message("u0");
    std::vector<uint8> bytes(c.size, 7);
    if (c.has_count) m->getAttributes()->setInt("uk1", c.count);
    if (c.has_bytes) m->getAttributes()->setBinary("uk0", bytes.data(), static_cast<uint32>(bytes.size()));
    const void* data = nullptr;
    std::size_t frames = 99;
    EXPECT_EQ(orvanto::ReadFrameMessage(m, data, frames), c.result) << c.name;
    if (c.result == kResultOk) {
      EXPECT_EQ(frames, static_cast<std::size_t>(c.count)) << c.name;
    }
  }
  // The count must be an int, the frames binary.
  IPtr<IMessage> m = Message("u0");
  m->getAttributes()->setFloat("uk1", 1.0);
  std::vector<uint8> bytes(33072);
  m->getAttributes()->setBinary("uk0", bytes.data(), 33072);
  const void* data = nullptr;
  std::size_t frames = 0;
  EXPECT_EQ(orvanto::ReadFrameMessage(m, data, frames), kResultFalse);
}

// The frame queue's lock: two threads never hold it at once, so a plain
// counter incremented under it by both ends exact.
TEST(SpinLockGuard, TwoThreadsNeverHoldItTogether) {
  orvanto::SpinFlag flag{0};
  long counter = 0;
  int inside = 0;
  int overlaps = 0;
  constexpr int kRounds = 200000;
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      orvanto::SpinLockGuard guard(&flag);
      if (++inside != 1) ++overlaps;
      ++counter;
      --inside;
    }
  };
  std::thread a(work);
  std::thread b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 2L * kRounds);
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(flag.load(), 0);
}

class ControllerMessagesTest : public controller_test::ControllerFixture {
 protected:
  void SetUp() override {
    peer_ = new RecordingPeer;
    handler_ = new RecordingHandler;
    controller_test::ControllerFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(controller_->connect(peer_), kResultOk);
  }
  void TearDown() override {
    controller_test::ControllerFixture::TearDown();
    handler_->release();
    peer_->release();
  }
  RecordingPeer* peer_ = nullptr;
  RecordingHandler* handler_ = nullptr;
};

TEST_F(ControllerMessagesTest, LatencyChangeRestartsTheComponent) {
  EXPECT_EQ(controller_->notify(Message("b1")), kResultOk);  // no handler yet: nothing to tell
  controller_->setComponentHandler(handler_);
  EXPECT_EQ(controller_->notify(Message("b1")), kResultOk);
  ASSERT_EQ(handler_->calls.size(), 1u);
  EXPECT_EQ(handler_->calls[0], (HandlerCall{HandlerCall::kRestart, 0, 0.0, kLatencyChanged}));
}

TEST_F(ControllerMessagesTest, ActivationReportNeedsItsAttribute) {
  IPtr<IMessage> with = Message("b0");
  with->getAttributes()->setInt("b0", 1);
  EXPECT_EQ(controller_->notify(with), kResultOk);
  EXPECT_EQ(controller_->notify(Message("b0")), kResultFalse);
}

TEST_F(ControllerMessagesTest, OtherIdsGoToTheBase) {
  controller_->setComponentHandler(handler_);
  EXPECT_EQ(controller_->notify(nullptr), kInvalidArgument);
  EXPECT_EQ(controller_->notify(Message(nullptr)), kResultFalse);  // a null id is compared safely
  EXPECT_EQ(controller_->notify(Message("b1x")), kResultFalse);
  EXPECT_EQ(controller_->notify(Message("B1")), kResultFalse);
  EXPECT_EQ(controller_->notify(Message("")), kResultFalse);
  EXPECT_TRUE(handler_->calls.empty());
  IPtr<IMessage> text = Message("TextMessage");
  text->getAttributes()->setString("Text", u"hello");
  EXPECT_EQ(controller_->notify(text), kResultOk);
}

TEST_F(ControllerMessagesTest, EditorTimerAsksTheProcessorForFrames) {
  // The editor reaches the hook by a cast from the controller it was made with.
  auto* timer = dynamic_cast<halvex::vst::IOnEditorTimer*>(static_cast<EditController*>(controller_));
  ASSERT_NE(timer, nullptr);
  timer->onEditorTimer();
  timer->onEditorTimer();
  EXPECT_EQ(peer_->ids, (std::vector<std::string>{"b2", "b2"}));
  EXPECT_EQ(host_->messagesMade(), 2);

  // No message from the host: nothing is sent.
  auto* refusing = new RefusingHost;
  auto* other = new TestController;
  other->initialize(refusing);
  other->connect(peer_);
  other->onEditorTimer();
  EXPECT_EQ(peer_->ids.size(), 2u);
  other->terminate();
  other->release();
  refusing->release();
}

TEST_F(ControllerMessagesTest, OpenEditorsHearEveryParameterChange) {
  TestEditor a(controller_);
  TestEditor b(controller_);
  controller_->editorAttached(&a);
  controller_->editorAttached(&b);
  controller_->editorAttached(&a);
  EXPECT_EQ(controller_->setParamNormalized(1, 0.25), kResultOk);
  // An unregistered tag still reaches every editor, with the container's answer.
  EXPECT_EQ(controller_->setParamNormalized(40, 0.5), kResultFalse);
  using Seen = std::vector<std::pair<ParamID, double>>;
  EXPECT_EQ(a.seen, (Seen{{1, 0.25}, {1, 0.25}, {40, 0.5}, {40, 0.5}}));
  EXPECT_EQ(b.seen, (Seen{{1, 0.25}, {40, 0.5}}));

  controller_->editorRemoved(&a);
  controller_->editorRemoved(&b);
  controller_->setParamNormalized(2, 1.0);
  EXPECT_EQ(a.seen.size(), 5u);
  EXPECT_EQ(b.seen.size(), 2u);
  controller_->editorRemoved(&a);
  EXPECT_TRUE(controller_->openEditors().empty());
}

TEST_F(ControllerMessagesTest, DestroyedOrTerminatedEditorsAreForgotten) {
  {
    TestEditor gone(controller_);
    gone.attached(nullptr, "X11EmbedWindowID");  // the view tells its controller
    EXPECT_EQ(controller_->openEditors().size(), 1u);
  }
  EXPECT_TRUE(controller_->openEditors().empty());
  TestEditor kept(controller_);
  controller_->editorAttached(&kept);
  controller_->terminate();
  EXPECT_TRUE(controller_->openEditors().empty());
}

TEST_F(ControllerMessagesTest, ClassTextAndNoViewFromTheCommonController) {
  EXPECT_STREQ(controller_->isA(), "ControllerBase");
  EXPECT_TRUE(controller_->isTypeOf("ControllerBase", false));
  EXPECT_FALSE(controller_->isTypeOf("EditController", false));
  EXPECT_TRUE(controller_->isTypeOf("EditController", true));
  EXPECT_TRUE(controller_->isTypeOf("FObject", true));
  EXPECT_FALSE(controller_->isA("FObject"));
  // The product's controller makes the editor (the editor's tests).
  EXPECT_EQ(controller_->createView(nullptr), nullptr);
  EXPECT_EQ(controller_->createView(ViewType::kEditor), nullptr);
}

}  // namespace
