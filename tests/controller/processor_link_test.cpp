// The controller with a real processor: the processor's state stream read by
// the controller and the controller's by the processor, and analysis frames
// travelling from a running processor into the controller's chart.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "controller/controller.h"
#include "model/parameters.h"
#include "processor/processor.h"
#include "support/host_block.h"
#include "support/host_fakes.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using halvex::test::StateBytes;

namespace {

class ProcessorLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = new HostApplication;
    processor_ = new orvanto::Processor;
    controller_ = new orvanto::Controller;
    ASSERT_EQ(processor_->initialize(host_), kResultOk);
    ASSERT_EQ(controller_->initialize(host_), kResultOk);
    // Connected as hosts do: each side's peer is a proxy to the other.
    processor_side_ = new ConnectionProxy(processor_);
    controller_side_ = new ConnectionProxy(controller_);
    ASSERT_EQ(processor_side_->connect(controller_), kResultOk);
    ASSERT_EQ(controller_side_->connect(processor_), kResultOk);
    processor_side_->setObserver(&ProcessorLinkTest::observe, this);
  }
  void TearDown() override {
    EXPECT_TRUE(processor_side_->disconnect());
    EXPECT_TRUE(controller_side_->disconnect());
    EXPECT_EQ(processor_side_->release(), 0u);
    EXPECT_EQ(controller_side_->release(), 0u);
    processor_->terminate();
    controller_->terminate();
    EXPECT_EQ(controller_->release(), 0u);
    EXPECT_EQ(processor_->release(), 0u);
    host_->release();
  }
  std::vector<uint8> processorState() {
    MemoryStream s;
    EXPECT_EQ(processor_->getState(&s), kResultOk);
    return s.bytes();
  }

  // Each message the processor sends to the controller: its id and, for
  // frames, the count and byte size it carries.
  struct Sent {
    std::string id;
    int64 count = -1;
    uint32 size = 0;
  };
  static void observe(void* user, IMessage* message) {
    Sent sent;
    sent.id = message->getMessageID() ? message->getMessageID() : "";
    IAttributeList* attributes = message->getAttributes();
    const void* data = nullptr;
    if (attributes) {
      attributes->getInt("uk1", sent.count);
      attributes->getBinary("uk0", data, sent.size);
    }
    static_cast<ProcessorLinkTest*>(user)->sent_.push_back(sent);
  }

  HostApplication* host_ = nullptr;
  ConnectionProxy* processor_side_ = nullptr;
  ConnectionProxy* controller_side_ = nullptr;
  std::vector<Sent> sent_;
  orvanto::Processor* processor_ = nullptr;
  orvanto::Controller* controller_ = nullptr;
};

TEST_F(ProcessorLinkTest, ControllerFollowsTheProcessorsState) {
  const std::vector<uint8> loaded_bytes = StateBytes(R"({"intensity":0.1,"output_mode":1,"track7":0,"bypass":1})");
  MemoryStream loaded(loaded_bytes.data(), loaded_bytes.size());
  ASSERT_EQ(processor_->setState(&loaded), kResultOk);
  const std::vector<uint8> state = processorState();
  MemoryStream component(state.data(), state.size());
  ASSERT_EQ(controller_->setComponentState(&component), kResultOk);
  for (ParamID t = 0; t < 37; ++t) {
    double expected = static_cast<double>(orvanto::DefaultOfParameter(t));
    if (t == orvanto::kIntensity) expected = static_cast<double>(0.1f);
    if (t == orvanto::kOutputMode || t == orvanto::kBypass) expected = 1.0;
    if (t == orvanto::kTrackSwitch7) expected = 0.0;
    EXPECT_EQ(controller_->getParamNormalized(t), expected) << t;
  }

  // And the other way: the processor reads what the controller writes.
  controller_->setParamNormalized(orvanto::kSpeed, 0.75);
  MemoryStream own;
  ASSERT_EQ(controller_->getState(&own), kResultOk);
  own.rewind();
  ASSERT_EQ(processor_->setState(&own), kResultOk);
  const std::string text = halvex::test::StateText(processorState());
  EXPECT_NE(text.find(R"("speed":0.75,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("intensity":0.10000000149011612,)"), std::string::npos) << text;
}

TEST_F(ProcessorLinkTest, FramesFromARunningProcessorReachTheChart) {
  ProcessSetup setup{kRealtime, kSample32, 1024, 48000.0};
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  ASSERT_EQ(processor_->setActive(true), kResultOk);  // "b0" reaches the controller
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].id, "b0");
  orvanto::test::HostBlock block(2, 1024);
  for (int i = 0; i < 1024; ++i) {
    const float s = 0.5f * std::sin(0.05f * static_cast<float>(i));
    block.track(0, 0)[i] = s;
    block.track(0, 1)[i] = s;
  }
  for (int i = 0; i < 8; ++i) ASSERT_EQ(processor_->process(block.data()), kResultOk);

  orvanto::ChartState& chart = controller_->chartState();
  const std::uint64_t before = chart.processedFrames();
  EXPECT_TRUE(chart.copySnapshot().row(0).points.empty());
  // The editor's timer tick: "b2" out, "u0" frames back, synchronously.
  controller_->onEditorTimer();
  ASSERT_GT(sent_.size(), 1u);
  for (std::size_t i = 1; i < sent_.size(); ++i) {
    EXPECT_EQ(sent_[i].id, "u0");
    EXPECT_EQ(sent_[i].count, 1);
    EXPECT_EQ(sent_[i].size, sizeof(orvanto::AnalysisFrame));
  }
  for (int i = 0; i < 5000 && chart.processedFrames() == before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(chart.processedFrames(), before);
  EXPECT_FALSE(chart.copySnapshot().row(0).points.empty());
  EXPECT_EQ(processor_->setActive(false), kResultOk);
}

}  // namespace
