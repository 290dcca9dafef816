// The controller's own state stream and loading states into the controller:
// the bytes written, round trips, the processor's stream, and bad streams.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/parameters.h"
#include "support/host_fakes.h"
#include "test_controller.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using halvex::test::HandlerCall;
using halvex::test::RecordingHandler;
using halvex::test::ScriptedStream;
using halvex::test::StateBytes;
using halvex::test::StateText;
using controller_test::TestController;
using controller_test::TestEditor;

namespace {

const char kDefaultText[] =
    R"({"bypass":0,"compensation":0.3333333432674408,"intensity":0.5,"output_mode":0.3333333432674408,)"
    R"("speed":0.3230074942111969,"track0":1,"track1":1,"track10":1,"track11":1,"track12":1,"track13":1,)"
    R"("track14":1,"track15":1,"track16":1,"track17":1,"track18":1,"track19":1,"track2":1,"track20":1,)"
    R"("track21":1,"track22":1,"track23":1,"track24":1,"track25":1,"track26":1,"track27":1,"track28":1,)"
    R"("track29":1,"track3":1,"track30":1,"track31":1,"track4":1,"track5":1,"track6":1,"track7":1,)"
    R"("track8":1,"track9":1,"version":2,"writer":"controller"})";

std::vector<double> DefaultValues() {
  std::vector<double> v;
  for (ParamID t = 0; t < 37; ++t) v.push_back(static_cast<double>(orvanto::DefaultOfParameter(t)));
  return v;
}

class StateTest : public controller_test::ControllerFixture {
 protected:
  std::vector<double> values() {
    std::vector<double> v;
    for (ParamID t = 0; t < 37; ++t) v.push_back(controller_->getParamNormalized(t));
    return v;
  }
  // Sets every parameter to a value that differs from every default.
  void scramble() {
    for (ParamID t = 0; t < 37; ++t) controller_->setParamNormalized(t, 0.125 + t / 100.0);
  }
  std::vector<uint8> save() {
    MemoryStream s;
    EXPECT_EQ(controller_->getState(&s), kResultOk);
    return s.bytes();
  }
  tresult load(const std::vector<uint8>& bytes, bool own_state) {
    MemoryStream s(bytes.data(), bytes.size());
    return own_state ? controller_->setState(&s) : controller_->setComponentState(&s);
  }

};

TEST_F(StateTest, DefaultStateBytes) {
  const std::vector<uint8> bytes = save();
  ASSERT_EQ(bytes.size(), 4 + std::string(kDefaultText).size());
  EXPECT_EQ(bytes[0], 530 & 0xFF);
  EXPECT_EQ(bytes[1], 530 >> 8);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(StateText(bytes), kDefaultText);
  // Written twice, the same bytes.
  EXPECT_EQ(save(), bytes);
}

TEST_F(StateTest, NumbersAreWrittenAtFullPrecision) {
  controller_->setParamNormalized(orvanto::kTrackSwitch0, 0.0);
  controller_->setParamNormalized(orvanto::kIntensity, 0.1);
  const std::string text = StateText(save());
  EXPECT_NE(text.find(R"("track0":0,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("intensity":0.10000000000000001,)"), std::string::npos) << text;
}

TEST_F(StateTest, OwnStateRoundTrip) {
  scramble();
  const std::vector<double> before = values();
  const std::vector<uint8> bytes = save();
  for (ParamID t = 0; t < 37; ++t) controller_->setParamNormalized(t, 0.9);
  ASSERT_EQ(load(bytes, true), kResultOk);
  EXPECT_EQ(values(), before);
  EXPECT_EQ(save(), bytes);
}

TEST_F(StateTest, ProcessorStreamReachesEveryParameter) {
  // The processor writes floats widened to double, its own writer text, and
  // the same keys.
  std::string text = R"({"bypass":1,"compensation":0.6666666865348816,"intensity":0.10000000149011612,)"
                     R"("output_mode":1,"speed":0,"version":2,"writer":"processor")";
  for (int k = 0; k < 32; ++k) text += ",\"track" + std::to_string(k) + "\":" + (k % 2 ? "0" : "1");
  text += "}";
  ASSERT_EQ(load(StateBytes(text), false), kResultOk);
  std::vector<double> expected = {1.0, static_cast<double>(0.1f), static_cast<double>(2.0f / 3.0f), 0.0, 1.0};
  for (int k = 0; k < 32; ++k) expected.push_back(k % 2 ? 0.0 : 1.0);
  EXPECT_EQ(values(), expected);
}

TEST_F(StateTest, MissingOrNonNumericMembersTakeDefaults) {
  for (bool own : {false, true}) {
    scramble();
    ASSERT_EQ(load(StateBytes("{}"), own), kResultOk);
    EXPECT_EQ(values(), DefaultValues());
    EXPECT_EQ(controller_->getParamNormalized(orvanto::kCompensation), 0.3333333432674408);

    scramble();
    ASSERT_EQ(load(StateBytes(R"(  {"intensity":"0.5","bypass":true,"speed":null,"Track3":0,"track4":[0],)"
                              R"("track5":0.25,"track5":0.75,"output_mode":0.1} trailing)"),
                   own),
              kResultOk);
    std::vector<double> expected = DefaultValues();
    expected[orvanto::kTrackSwitch5] = 0.75;  // the later of two equal keys
    expected[orvanto::kOutputMode] = 0.1;     // the double, not the float
    EXPECT_EQ(values(), expected);
  }
}

struct BadStream {
  const char* name;
  std::vector<uint8> bytes;
  int short_read_call;
};

class BadStreamTest : public StateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BadStreamTest, RefusedWithoutChangingAnything) {
  const bool own = GetParam();
  const std::string ok = R"({"intensity":0.75})";
  std::vector<uint8> three = StateBytes(ok);
  three.resize(3);
  std::vector<uint8> huge = StateBytes("{}", 0x7FFFFFFF);
  const BadStream cases[] = {
      {"fewer than 4 bytes", three, -1},
      {"count 0", StateBytes("", 0), -1},
      {"negative count", StateBytes(ok, -1), -1},
      {"most negative count", StateBytes(ok, static_cast<int32>(0x80000000u)), -1},
      {"count beyond the stream", huge, -1},
      {"short text read", StateBytes(ok), 1},
      {"array", StateBytes("[1]"), -1},
      {"number", StateBytes("5"), -1},
      {"string", StateBytes("\"x\""), -1},
      {"literal", StateBytes("true"), -1},
      {"not JSON", StateBytes("{intensity:1}"), -1},
      {"number beyond double", StateBytes(R"({"intensity":0.75,"speed":1e999})"), -1},
      {"deep nesting", StateBytes(std::string(100000, '[')), -1},
  };
  for (const BadStream& c : cases) {
    scramble();
    const std::vector<double> before = values();
    auto* handler = new RecordingHandler;
    controller_->setComponentHandler(handler);
    ScriptedStream s(c.bytes);
    s.short_call_read = c.short_read_call;
    const tresult r = own ? controller_->setState(&s) : controller_->setComponentState(&s);
    EXPECT_EQ(r, kResultFalse) << c.name;
    EXPECT_EQ(values(), before) << c.name;
    EXPECT_TRUE(handler->calls.empty()) << c.name;
    // No read ever asks for more than one chunk: a corrupt count costs no memory.
    for (int32 n : s.requested_reads) EXPECT_LE(n, 64 * 1024) << c.name;
    // A short read is not followed by a further one.
    if (c.short_read_call >= 0) {
      EXPECT_EQ(s.reads, c.short_read_call + 1) << c.name;
    }
    controller_->setComponentHandler(nullptr);
    handler->release();
  }
  EXPECT_EQ(own ? controller_->setState(nullptr) : controller_->setComponentState(nullptr), kResultFalse);
}

INSTANTIATE_TEST_SUITE_P(BothLoaders, BadStreamTest, ::testing::Values(false, true));

TEST_F(StateTest, LongTextIsReadInChunksAndLoads) {
  // Whitespace before the object makes a text of several chunks.
  const std::string text = std::string(200000, ' ') + R"({"intensity":0.25})";
  ScriptedStream s(StateBytes(text));
  ASSERT_EQ(controller_->setComponentState(&s), kResultOk);
  EXPECT_EQ(controller_->getParamNormalized(orvanto::kIntensity), 0.25);
  EXPECT_EQ(s.reads, 5);  // the count, then 4 chunks for 200,018 bytes
}

TEST_F(StateTest, SetStateReportsEveryValueAsOneEditEach) {
  auto* handler = new RecordingHandler;
  controller_->setComponentHandler(handler);
  ASSERT_EQ(load(StateBytes(R"({"track0":1.5,"bypass":-2,"intensity":0.25})"), true), kResultOk);
  ASSERT_EQ(handler->calls.size(), 3u * 37u);
  for (ParamID t = 0; t < 37; ++t) {
    double v = static_cast<double>(orvanto::DefaultOfParameter(t));
    if (t == orvanto::kTrackSwitch0) v = 1.5;
    if (t == orvanto::kBypass) v = -2.0;
    if (t == orvanto::kIntensity) v = 0.25;
    EXPECT_EQ(handler->calls[3 * t], (HandlerCall{HandlerCall::kBegin, t, 0.0, 0}));
    // The host hears the stored number itself, unclamped.
    EXPECT_EQ(handler->calls[3 * t + 1], (HandlerCall{HandlerCall::kPerform, t, v, 0}));
    EXPECT_EQ(handler->calls[3 * t + 2], (HandlerCall{HandlerCall::kEnd, t, 0.0, 0}));
  }
  // The controller keeps its values within [0, 1].
  EXPECT_EQ(controller_->getParamNormalized(orvanto::kTrackSwitch0), 1.0);
  EXPECT_EQ(controller_->getParamNormalized(orvanto::kBypass), 0.0);

  // The processor's state is followed without telling the host.
  handler->calls.clear();
  ASSERT_EQ(load(StateBytes(R"({"intensity":0.75})"), false), kResultOk);
  EXPECT_TRUE(handler->calls.empty());
  EXPECT_EQ(controller_->getParamNormalized(orvanto::kIntensity), 0.75);
  controller_->setComponentHandler(nullptr);
  handler->release();

  // Without a handler the values still arrive.
  ASSERT_EQ(load(StateBytes(R"({"intensity":0.5})"), true), kResultOk);
  EXPECT_EQ(controller_->getParamNormalized(orvanto::kIntensity), 0.5);
}

TEST_F(StateTest, LoadedValuesReachOpenEditors) {
  TestEditor editor(controller_);
  controller_->editorAttached(&editor);
  ASSERT_EQ(load(StateBytes(R"({"speed":0.5})"), false), kResultOk);
  ASSERT_EQ(editor.seen.size(), 37u);
  EXPECT_EQ(editor.seen[3], (std::pair<ParamID, double>(3, 0.5)));
  controller_->editorRemoved(&editor);
}

TEST_F(StateTest, WriteFailuresAreReported) {
  ScriptedStream short_count;
  short_count.short_call_write = 0;
  EXPECT_EQ(controller_->getState(&short_count), kResultFalse);
  EXPECT_EQ(short_count.writes, 1);  // no text after a short count
  ScriptedStream failed_count;
  failed_count.fail_call_write = 0;
  EXPECT_EQ(controller_->getState(&failed_count), kResultFalse);
  EXPECT_EQ(failed_count.writes, 1);
  ScriptedStream short_text;
  short_text.short_call_write = 1;
  EXPECT_EQ(controller_->getState(&short_text), kResultFalse);
  EXPECT_EQ(controller_->getState(nullptr), kResultFalse);
}

TEST_F(StateTest, BeforeRegistrationLoadsStillAnswerOk) {
  auto* fresh = new TestController;
  ScriptedStream s(StateBytes(R"({"intensity":0.25})"));
  EXPECT_EQ(fresh->setComponentState(&s), kResultOk);
  EXPECT_EQ(fresh->getParameterCount(), 0);
  fresh->release();
}

}  // namespace
