// What a host sees of the 37 parameters: the registration table and the
// value texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/parameter_texts.h"
#include "support/host_fakes.h"
#include "test_controller.h"
#include "vst3/ustring.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using controller_test::TestController;

namespace {

std::string Narrow(const TChar* text) { return Utf8FromString16(text); }

class RegistrationTest : public controller_test::ControllerFixture {
 protected:
  std::string text(ParamID tag, double value) {
    String128 s;
    EXPECT_EQ(controller_->getParamStringByValue(tag, value, s), kResultOk) << tag;
    return Narrow(s);
  }
};

TEST_F(RegistrationTest, TableOfThe37Parameters) {
  struct Row {
    std::string title;
    std::string units;
    int32 steps;
    double def;
    int32 flags;
  };
  std::vector<Row> rows = {
      {"Bypass", "", 1, 0.0, 0x10001},
      {"Intensity", "%", 0, 0.5, 1},
      {"Compensation", "", 3, 0.3333333432674408, 1},
      {"Speed", "x", 0, 0.3230074942111969, 1},
      {"Output", "", 3, 0.3333333432674408, 1},
  };
  for (int k = 0; k < 32; ++k) rows.push_back({"Track " + std::to_string(k), "%", 0, 1.0, 1});

  ASSERT_EQ(controller_->getParameterCount(), 37);
  for (int32 i = 0; i < 37; ++i) {
    const Row& r = rows[static_cast<std::size_t>(i)];
    ParameterInfo info{};
    ASSERT_EQ(controller_->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Narrow(info.title), r.title) << i;
    EXPECT_EQ(Narrow(info.units), r.units) << i;
    EXPECT_EQ(info.shortTitle[0], 0) << i;
    EXPECT_EQ(info.stepCount, r.steps) << i;
    EXPECT_EQ(info.defaultNormalizedValue, r.def) << i;
    EXPECT_EQ(info.unitId, 0) << i;
    EXPECT_EQ(info.flags, r.flags) << i;
    // A parameter starts at its default.
    EXPECT_EQ(controller_->getParamNormalized(static_cast<ParamID>(i)), r.def) << i;
  }
  ParameterInfo past{};
  EXPECT_EQ(controller_->getParameterInfo(37, past), kResultFalse);
}

TEST_F(RegistrationTest, SecondInitializeRegistersNothingAndAnswersOk) {
  EXPECT_EQ(controller_->initialize(host_), kResultOk);
  EXPECT_EQ(controller_->initialize(nullptr), kResultOk);
  EXPECT_EQ(controller_->getParameterCount(), 37);

  // Without a host context the base must still refuse a second registration.
  auto* other = new TestController;
  EXPECT_EQ(other->initialize(nullptr), kResultOk);
  EXPECT_EQ(other->initialize(nullptr), kResultOk);
  EXPECT_EQ(other->getParameterCount(), 37);
  // After terminate the next initialize registers the set once again.
  other->terminate();
  EXPECT_EQ(other->getParameterCount(), 0);
  EXPECT_EQ(other->initialize(nullptr), kResultOk);
  EXPECT_EQ(other->getParameterCount(), 37);
  other->terminate();
  other->release();
}

TEST_F(RegistrationTest, ValueTexts) {
  const struct {
    ParamID tag;
    double value;
    const char* text;
  } cases[] = {
      {0, 0.0, "Off"},       {0, 0.49, "Off"},        {0, 0.5, "On"},         {0, 1.0, "On"},
      {1, 0.5, "50"},        {1, 0.0, "0"},           {1, 1.5, "150"},        {1, 0.333, "33"},
      {2, 0.0, "Flat"},      {2, 0.33, "10 dB/dec"},  {2, 0.6, "15 dB/dec"},  {2, 0.9, "Loudness"},
      {3, 0.0, "1"},         {3, 1.0, "30"},          {3, 0.3230074942111969, "3"}, {3, 2.0, "30"},
      {4, 0.1, "Dry"},       {4, 0.4, "Mix"},         {4, 0.7, "Difference"}, {4, 1.0, "Unmasked"},
      {5, 1.7, "1"},         {5, -1.0, "0"},          {20, 1.0, "1"},         {36, 0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.tag, c.value), c.text) << c.tag << " at " << c.value;
  // Every registered tag has a text (text() checks kResultOk).
  for (ParamID tag = 0; tag < 37; ++tag) EXPECT_FALSE(text(tag, 0.5).empty()) << tag;
}

TEST_F(RegistrationTest, UnknownTagLeavesTheStringAlone) {
  String128 s;
  s[0] = u'q';
  s[1] = 0;
  EXPECT_EQ(controller_->getParamStringByValue(37, 0.5, s), kResultFalse);
  EXPECT_EQ(s[0], u'q');
}

// A typed-in value reads back as the value whose text it is: words ignore
// case, numbers are in the displayed units and range.
TEST_F(RegistrationTest, ValueFromTextIsTheInverseOfTheValueTexts) {
  auto from = [this](ParamID tag, const char* typed, ParamValue& value) {
    String128 s;
    CopyUtf8ToString16(typed, s);
    value = -7.0;
    return controller_->getParamValueByString(tag, s, value);
  };
  struct Case {
    ParamID tag;
    const char* typed;
    double expected;  // negative: refused
  };
  const Case cases[] = {
      {0, "On", 1.0},          {0, "off", 0.0},          {0, "1", -1},
      {1, "75", 0.75},         {1, " 75 % ", 0.75},       {1, "0", 0.0},
      {1, "100", 1.0},         {1, "150", -1},           {1, "-5", -1},
      {1, "loud", -1},         {1, "", -1},              {1, "nan", -1},
      {2, "loudness", 1.0},    {2, "Flat", 0.0},         {2, "15 dB/dec", 2.0f / 3.0f},
      {3, "3", 0.32300749},    {3, "1", 0.0},            {3, "30x", 1.0},
      {3, "31", -1},           {4, "Difference", 2.0f / 3.0f}, {4, "DRY", 0.0},
      {4, "mix", 1.0f / 3.0f}, {4, "Wet", -1},           {5, "0", 0.0},
      {5, "off", 0.0},         {36, "On", 1.0},          {36, "0.5", 0.5},
      {36, "2", -1},           {37, "1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " '" + c.typed + "'");
    ParamValue value = 0;
    const tresult result = from(c.tag, c.typed, value);
    if (c.expected < 0) {
      EXPECT_EQ(result, kResultFalse);
      EXPECT_EQ(value, -7.0);
    } else {
      ASSERT_EQ(result, kResultOk);
      EXPECT_NEAR(value, c.expected, 1e-6);
    }
  }
  // Every text the controller shows reads back to a value showing the same.
  for (ParamID tag = 0; tag < 37; ++tag) {
    for (double v : {0.0, 0.1, 1.0 / 3.0, 0.5, 0.77, 1.0}) {
      const std::string shown = text(tag, v);
      ParamValue back = 0;
      ASSERT_EQ(from(tag, shown.c_str(), back), kResultOk) << tag << " " << shown;
      EXPECT_EQ(text(tag, back), shown) << tag;
    }
  }
}

// The host copy takes every byte as one signed character, so every text must
// stay ASCII; and each fits the 127 characters a String128 holds.
TEST(DisplayTexts, AreAsciiAndFit) {
  std::vector<std::string> texts;
  for (ParamID tag = 0; tag < 37; ++tag) {
    texts.push_back(orvanto::ParameterTitle(tag));
    texts.push_back(orvanto::ParameterUnits(tag));
    for (float v : {-1.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.9f, 1.0f, 2.0f}) texts.push_back(orvanto::ParameterValueText(tag, v));
  }
  texts.push_back(orvanto::EditorViewTypeName());
  for (const std::string& t : texts) {
    EXPECT_LT(t.size(), 128u) << t;
    for (char c : t) EXPECT_GE(static_cast<signed char>(c), 0x20) << t;
  }
}

TEST(DisplayTexts, CopyIsCutAt127AndTerminated) {
  String128 s;
  halvex::vst::CopyBytesToString128(std::string(300, 'a'), s);
  EXPECT_EQ(strlen16(s), 127);
  EXPECT_EQ(s[126], u'a');
  halvex::vst::CopyBytesToString128("ab", s);
  EXPECT_EQ(Narrow(s), "ab");
  // A byte above 0x7F arrives as a sign-extended unit: the reason texts stay ASCII.
  halvex::vst::CopyBytesToString128("\xC3", s);
  EXPECT_EQ(s[0], static_cast<TChar>(0xFFC3));
}

}  // namespace
