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
#include "controller_test_host.h"
#include "engine/parameters.h"
#include "processor/processor.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using controller_test::ScriptedStream;
using controller_test::StateBytes;

namespace {

struct Block {
  Block(int32 channels, int32 samples) {
    storage.assign(static_cast<std::size_t>(34 * channels * samples), 0.0f);
    pointers.resize(static_cast<std::size_t>(34 * channels));
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      pointers[i] = storage.data() + i * static_cast<std::size_t>(samples);
    }
    inputs.resize(33);
    for (int32 b = 0; b < 33; ++b) {
      inputs[static_cast<std::size_t>(b)].numChannels = channels;
      inputs[static_cast<std::size_t>(b)].channelBuffers32 = pointers.data() + b * channels;
    }
    output.numChannels = channels;
    output.channelBuffers32 = pointers.data() + 33 * channels;
    data.numSamples = samples;
    data.numInputs = 33;
    data.numOutputs = 1;
    data.inputs = inputs.data();
    data.outputs = &output;
  }
  std::vector<float> storage;
  std::vector<float*> pointers;
  std::vector<AudioBusBuffers> inputs;
  AudioBusBuffers output{};
  ProcessData data{};
};

class ProcessorLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = new HostApplication;
    processor_ = new orvanto::Processor;
    controller_ = new orvanto::Controller;
    ASSERT_EQ(processor_->initialize(host_), kResultOk);
    ASSERT_EQ(controller_->initialize(host_), kResultOk);
    ASSERT_EQ(processor_->connect(controller_), kResultOk);
    ASSERT_EQ(controller_->connect(processor_), kResultOk);
  }
  void TearDown() override {
    processor_->terminate();
    controller_->terminate();
    EXPECT_EQ(controller_->release(), 0u);
    EXPECT_EQ(processor_->release(), 0u);
    host_->release();
  }
  std::vector<uint8> processorState() {
    ScriptedStream s;
    EXPECT_EQ(processor_->getState(&s), kResultOk);
    return s.bytes;
  }

  HostApplication* host_ = nullptr;
  orvanto::Processor* processor_ = nullptr;
  orvanto::Controller* controller_ = nullptr;
};

TEST_F(ProcessorLinkTest, ControllerFollowsTheProcessorsState) {
  ScriptedStream loaded(StateBytes(R"({"intensity":0.1,"output_mode":1,"track7":0,"bypass":1})"));
  ASSERT_EQ(processor_->setState(&loaded), kResultOk);
  ScriptedStream component(processorState());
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
  ScriptedStream own;
  ASSERT_EQ(controller_->getState(&own), kResultOk);
  own.position = 0;
  ASSERT_EQ(processor_->setState(&own), kResultOk);
  const std::string text = controller_test::StateText(processorState());
  EXPECT_NE(text.find(R"("speed":0.75,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("intensity":0.10000000149011612,)"), std::string::npos) << text;
}

TEST_F(ProcessorLinkTest, FramesFromARunningProcessorReachTheChart) {
  ProcessSetup setup{kRealtime, kSample32, 1024, 48000.0};
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  ASSERT_EQ(processor_->setActive(true), kResultOk);  // "b0" reaches the controller
  Block block(2, 1024);
  for (int i = 0; i < 1024; ++i) {
    const float s = 0.5f * std::sin(0.05f * static_cast<float>(i));
    block.pointers[2][static_cast<std::size_t>(i)] = s;  // track 0, left
    block.pointers[3][static_cast<std::size_t>(i)] = s;
  }
  for (int i = 0; i < 8; ++i) ASSERT_EQ(processor_->process(block.data), kResultOk);

  orvanto::ChartState& chart = controller_->chartState();
  const std::uint64_t before = chart.processedFrames();
  EXPECT_TRUE(chart.copySnapshot().row(0).points.empty());
  // The editor's timer tick: "b2" out, "u0" frames back, synchronously.
  controller_->onEditorTimer();
  for (int i = 0; i < 5000 && chart.processedFrames() == before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(chart.processedFrames(), before);
  EXPECT_FALSE(chart.copySnapshot().row(0).points.empty());
  EXPECT_EQ(processor_->setActive(false), kResultOk);
}

}  // namespace
