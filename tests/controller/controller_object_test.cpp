// The product's controller object: "u0" frames into its chart queue, and the
// chart worker's lifetime inside the controller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "controller/controller.h"
#include "support/host_fakes.h"
#include "support/initialised_controller.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// n frames, each marked with its number in the reserved field.
std::vector<orvanto::AnalysisFrame> MarkedFrames(int n, int first = 0) {
  std::vector<orvanto::AnalysisFrame> frames(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::memset(&frames[static_cast<std::size_t>(i)], 0, sizeof(orvanto::AnalysisFrame));
    frames[static_cast<std::size_t>(i)].reserved = static_cast<float>(first + i);
  }
  return frames;
}

IPtr<IMessage> FrameMessage(const std::vector<orvanto::AnalysisFrame>& frames, int64 count, std::size_t size) {
  auto m = owned<IMessage>(new HostMessage);
  m->setMessageID("u0");
  m->getAttributes()->setInt("uk1", count);
  m->getAttributes()->setBinary("uk0", frames.data(), static_cast<uint32>(size));
  return m;
}

IPtr<IMessage> FrameMessage(const std::vector<orvanto::AnalysisFrame>& frames) {
  return FrameMessage(frames, static_cast<int64>(frames.size()), frames.size() * sizeof(orvanto::AnalysisFrame));
}

// The product's controller with its chart worker held back: each test takes
// the frames itself and sees which were taken.
class ControllerObjectTest : public halvex::test::InitialisedControllerTest<orvanto::Controller> {
 protected:
  orvanto::Controller* MakeController() override {
    orvanto::ChartState::Options options;
    options.start_worker = false;
    options.before_frame = [this](const orvanto::AnalysisFrame& f) { taken_.push_back(static_cast<int>(f.reserved)); };
    return new orvanto::Controller(std::move(options));
  }
  std::vector<int> drain() {
    taken_.clear();
    while (controller_->chartState().processNextFrame()) {
    }
    return taken_;
  }
  std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i < last; ++i) v.push_back(i);
    return v;
  }

  std::vector<int> taken_;
};

TEST_F(ControllerObjectTest, WholeFramesAreQueuedAndOthersRefused) {
  const auto frames = MarkedFrames(3);
  EXPECT_EQ(controller_->notify(FrameMessage(frames, 3, 99215)), kResultFalse);
  EXPECT_EQ(controller_->chartState().queuedFrames(), 0u);
  EXPECT_EQ(controller_->notify(FrameMessage(frames, -1, 0)), kResultFalse);
  EXPECT_EQ(controller_->notify(FrameMessage(frames, 0, 0)), kResultOk);
  EXPECT_EQ(controller_->chartState().queuedFrames(), 0u);
  EXPECT_EQ(controller_->notify(FrameMessage(frames, 3, 99216)), kResultOk);
  EXPECT_EQ(controller_->chartState().queuedFrames(), 3u);
  EXPECT_EQ(drain(), range(0, 3));
}

TEST_F(ControllerObjectTest, QueueKeepsTheNewest32InOrder) {
  ASSERT_EQ(controller_->notify(FrameMessage(MarkedFrames(40))), kResultOk);
  EXPECT_EQ(controller_->chartState().queuedFrames(), 32u);
  EXPECT_EQ(drain(), range(8, 40));

  for (int i = 0; i < 32; ++i) ASSERT_EQ(controller_->notify(FrameMessage(MarkedFrames(1, i))), kResultOk);
  ASSERT_EQ(controller_->notify(FrameMessage(MarkedFrames(1, 32))), kResultOk);
  EXPECT_EQ(controller_->chartState().queuedFrames(), 32u);
  EXPECT_EQ(drain(), range(1, 33));
}

TEST_F(ControllerObjectTest, OtherMessagesStillReachTheCommonHandling) {
  auto* handler = new halvex::test::RecordingHandler;
  controller_->setComponentHandler(handler);
  auto b1 = owned<IMessage>(new HostMessage);
  b1->setMessageID("b1");
  EXPECT_EQ(controller_->notify(b1), kResultOk);
  ASSERT_EQ(handler->calls.size(), 1u);
  EXPECT_EQ(handler->calls[0].flags, kLatencyChanged);
  EXPECT_EQ(controller_->notify(nullptr), kInvalidArgument);
  auto unnamed = owned<IMessage>(new HostMessage);
  EXPECT_EQ(controller_->notify(unnamed), kResultFalse);
  auto u0x = owned<IMessage>(new HostMessage);
  u0x->setMessageID("u0x");
  EXPECT_EQ(controller_->notify(u0x), kResultFalse);
  EXPECT_EQ(controller_->chartState().queuedFrames(), 0u);
  controller_->setComponentHandler(nullptr);
  handler->release();
}

TEST(ControllerLifetime, DestroyingWaitsForTheWorker) {
  std::atomic<int> entered{0};
  std::atomic<int> left{0};
  orvanto::ChartState::Options options;
  options.before_frame = [&](const orvanto::AnalysisFrame&) {
    entered.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    left.fetch_add(1);
  };
  auto* controller = new orvanto::Controller(std::move(options));
  EXPECT_STREQ(controller->isA(), "ControllerBase");
  ASSERT_EQ(controller->notify(FrameMessage(MarkedFrames(1))), kResultOk);
  for (int i = 0; i < 2000 && entered.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(entered.load(), 1);
  EXPECT_EQ(controller->release(), 0u);
  EXPECT_EQ(left.load(), 1);
}

}  // namespace
