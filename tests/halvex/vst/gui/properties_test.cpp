// Widget properties: every kind's JSON forms, reads that fail and what they
// leave, and when and in what order listeners run.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gdiplus_api.h"
#include <picojson.h>

#include "halvex/vst/gui/properties.h"
#include "support/json.h"

using namespace halvex::vst;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

using halvex::test::ParseJson;

// How a read ends: stored, or which kind of failure.
enum class Outcome { kStored, kTypeMismatch, kRange, kKeyword };

template <typename T>
struct Row {
  Row(std::string json_text, Outcome how, T value = T()) : json(std::move(json_text)), outcome(how), expected(value) {}
  std::string json;
  Outcome outcome;
  T expected;  // for kStored
};

Outcome Classify(const std::exception& e) {
  if (dynamic_cast<const std::out_of_range*>(&e) != nullptr) return Outcome::kRange;
  if (dynamic_cast<const std::logic_error*>(&e) != nullptr) return Outcome::kKeyword;
  if (dynamic_cast<const std::runtime_error*>(&e) != nullptr) return Outcome::kTypeMismatch;
  return Outcome::kStored;  // anything else fails the comparison below
}

// Each row starts from a property holding `start` with one listener; a read
// that fails must leave the value and call nothing, a read that stores must
// notify exactly when the value changed.
template <typename P, typename Eq = SimpleEqualFunc<typename P::value_type>>
void RunRows(const typename P::value_type& start, const std::vector<Row<typename P::value_type>>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    P property;
    property.set(start);
    int calls = 0;
    property.addListener([&calls] { ++calls; });
    const picojson::value json = ParseJson(row.json);
    Outcome outcome = Outcome::kStored;
    try {
      property.setFromJson(json);
    } catch (const std::exception& e) {
      outcome = Classify(e);
      EXPECT_NE(outcome, Outcome::kStored) << "unexpected exception type: " << e.what();
    }
    EXPECT_EQ(outcome, row.outcome);
    if (row.outcome == Outcome::kStored) {
      EXPECT_TRUE(Eq()(property.get(), row.expected));
      EXPECT_EQ(calls, Eq()(start, row.expected) ? 0 : 1);
    } else {
      EXPECT_TRUE(Eq()(property.get(), start));
      EXPECT_EQ(calls, 0);
    }
  }
}

constexpr Outcome kStored = Outcome::kStored;
constexpr Outcome kType = Outcome::kTypeMismatch;
constexpr Outcome kRange = Outcome::kRange;
constexpr Outcome kKeyword = Outcome::kKeyword;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kFloatMax = std::numeric_limits<float>::max();

TEST(Properties, IntReadsTruncateTowardZeroAndSaturate) {
  RunRows<IntProperty>(5, {
                              {"9.99", kStored, 9},
                              {"-2.5", kStored, -2},
                              {"5.7", kStored, 5},
                              {"1e10", kStored, kIntMax},
                              {"-1e10", kStored, kIntMin},
                              {"4.44e38", kStored, kIntMax},
                              {"-1e300", kStored, kIntMin},
                              {"2147483647", kStored, kIntMax},
                              {"-2147483648", kStored, kIntMin},
                              {"\"7\"", kType},
                              {"[7]", kType},
                              {"null", kType},
                          });
}

TEST(Properties, DoubleAndStringReadsTakeTheValueAsItIsWithinTheFloatRange) {
  RunRows<DoubleProperty>(1.5, {
                                   {"2.25", kStored, 2.25},
                                   {"1.5", kStored, 1.5},
                                   {"-0.125", kStored, -0.125},
                                   {"4.44e38", kStored, kFloatMax},
                                   {"-1e300", kStored, -kFloatMax},
                                   {"3.4028234663852886e38", kStored, kFloatMax},
                                   {"\"2\"", kType},
                                   {"true", kType},
                               });
  RunRows<StringProperty>("abc", {
                                     {"\"d\\u00e9f\"", kStored, "d\xc3\xa9" "f"},
                                     {"\"abc\"", kStored, "abc"},
                                     {"\"\"", kStored, ""},
                                     {"3", kType},
                                     {"[\"abc\"]", kType},
                                 });
}

TEST(Properties, ColorReadsKeepTheLowEightBitsOfEachElement) {
  using C = Gdiplus::Color;
  const auto argb = [](Gdiplus::ARGB value) { return C(value); };
  RunRows<ColorProperty, ColorEqualFunc>(argb(0x01020304u), {
                                                                {"[255, 133.5, 255, 255]", kStored, argb(0xFF85FFFFu)},
                                                                {"[256, 0, 0, 0]", kStored, argb(0x00000000u)},
                                                                {"[-1, 0, 0, 0]", kStored, argb(0xFF000000u)},
                                                                {"[9, 2, 3, 4, 5]", kStored, argb(0x09020304u)},
                                                                {"[1, 2, 3, 4]", kStored, argb(0x01020304u)},
                                                                {"[1e10, 0, 0, -1e10]", kStored, argb(0xFF000000u)},
                                                                {"[4.44e38, 0, 0, -4.44e38]", kStored, argb(0xFF000000u)},
                                                                {"[0, 200, 100, 50]", kStored, argb(0x00C86432u)},
                                                                {"[1, 2, 3]", kRange},
                                                                {"[]", kRange},
                                                                {"[1, 2, 3, \"4\"]", kType},
                                                                {"{\"a\": 1}", kType},
                                                                {"16777215", kType},
                                                            });
}

TEST(Properties, PointAndRectReadsTakeLeadingElementsUnordered) {
  RunRows<PointProperty>(CPoint(1, 1), {
                                           {"[1, 2, 3]", kStored, CPoint(1, 2)},
                                           {"[-0.5, 7.25]", kStored, CPoint(-0.5, 7.25)},
                                           {"[4.44e38, -4.44e38]", kStored, CPoint(kFloatMax, -kFloatMax)},
                                           {"[1, 1]", kStored, CPoint(1, 1)},
                                           {"[1]", kRange},
                                           {"[\"a\", 2]", kType},
                                           {"3", kType},
                                       });
  RunRows<RectProperty>(CRect(1, 2, 3, 4), {
                                               {"[10, 10, 0, 0]", kStored, CRect(10, 10, 0, 0)},
                                               {"[5, 6, 7, 8, 9]", kStored, CRect(5, 6, 7, 8)},
                                               {"[-1e39, 0, 1e300, 2]", kStored, CRect(-kFloatMax, 0, kFloatMax, 2)},
                                               {"[1, 2, 3, 4]", kStored, CRect(1, 2, 3, 4)},
                                               {"[1, 2, 3]", kRange},
                                               {"[1, 2, 3, null]", kType},
                                               {"{}", kType},
                                           });
}

TEST(Properties, AlignmentKeywordsAreExact) {
  RunRows<AlignmentProperty>(Gdiplus::StringAlignmentNear, {
                                                               {"\"far\"", kStored, Gdiplus::StringAlignmentFar},
                                                               {"\"center\"", kStored, Gdiplus::StringAlignmentCenter},
                                                               {"\"near\"", kStored, Gdiplus::StringAlignmentNear},
                                                               {"\"Far\"", kKeyword},
                                                               {"\"NEAR\"", kKeyword},
                                                               {"\"\"", kKeyword},
                                                               {"\"far \"", kKeyword},
                                                               {"2", kType},
                                                           });
}

TEST(Properties, UnknownKeywordErrorsNameTheirKindAndTheText) {
  AlignmentProperty alignment;
  try {
    alignment.setFromJson(ParseJson(R"("Far")"));
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "unknown alignment: Far");
  }
  PathPrimitiveProperty path;
  try {
    path.setFromJson(ParseJson(R"({"type": "arc", "points": []})"));
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "unknown path type: arc");
  }
}

TEST(Properties, PathPrimitiveReadsNeedKindAndPoints) {
  const PathPrimitive start{PathPrimitive::kLine, {CPoint(1, 2)}};
  const PathPrimitive bezier{PathPrimitive::kBezier, {CPoint(0, 0), CPoint(1, 1), CPoint(2, 2), CPoint(3, 3)}};
  RunRows<PathPrimitiveProperty>(
      start, {
                 {R"({"type": "bezier", "points": [[0, 0], [1, 1], [2, 2], [3, 3]]})", kStored, bezier},
                 {R"({"type": "line", "points": []})", kStored, PathPrimitive{PathPrimitive::kLine, {}}},
                 {R"({"points": [[1, 2]], "type": "line", "extra": 1})", kStored, start},
                 {R"({"type": "line"})", kRange},
                 {R"({"points": [[1, 2]]})", kRange},
                 {R"({"type": "Line", "points": [[1, 2]]})", kKeyword},
                 {R"({"type": "arc", "points": []})", kKeyword},
                 {R"({"type": "line", "points": [[1, 2], [3]]})", kRange},
                 {R"({"type": "line", "points": {}})", kType},
                 {R"({"type": 0, "points": []})", kType},
                 {R"([])", kType},
             });
}

TEST(Properties, ListsReadEveryElementBeforeStoring) {
  using Points = std::vector<CPoint>;
  RunRows<ArrayProperty<PointProperty>>(Points{CPoint(1, 2)}, {
                                                                  {"[[1, 2], [3, 4]]", kStored, {CPoint(1, 2), CPoint(3, 4)}},
                                                                  {"[[1, 2]]", kStored, {CPoint(1, 2)}},
                                                                  {"[]", kStored, {}},
                                                                  {"[[1, 2], [3]]", kRange},
                                                                  {"[[1, 2], 3]", kType},
                                                                  {"{}", kType},
                                                              });
  using Paths = std::vector<PathPrimitive>;
  const Paths start{PathPrimitive{PathPrimitive::kLine, {CPoint(0, 0), CPoint(5, 5)}}};
  RunRows<ArrayProperty<PathPrimitiveProperty>>(
      start, {
                 {R"([{"type": "line", "points": [[0, 0], [5, 5]]}])", kStored, start},
                 {R"([{"type": "line", "points": [[0, 0], [5, 5]]}, {"type": "bezier", "points": []}])", kStored,
                  Paths{start[0], PathPrimitive{PathPrimitive::kBezier, {}}}},
                 {R"([{"type": "line", "points": [[9, 9]]}, {"type": "arc", "points": []}])", kKeyword},
                 {R"([{"type": "line", "points": [[9, 9]]}, {"type": "line"}])", kRange},
                 {"[]", kStored, {}},
             });
  // An empty list set again to empty notifies nobody.
  RunRows<ArrayProperty<PointProperty>>(Points{}, {{"[]", kStored, {}}});
}

TEST(Properties, ListenersRunOnRealChangesInTheOrderAdded) {
  DoubleProperty property;
  std::vector<int> calls;
  for (int i = 0; i < 3; ++i) property.addListener([&calls, i] { calls.push_back(i); });

  property.set(0.0);  // the zero value it starts from
  EXPECT_TRUE(calls.empty());
  property.set(2.0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
  property.set(2.0);
  property.setFromJson(ParseJson("2"));
  EXPECT_EQ(calls.size(), 3u);
  property.setFromJson(ParseJson("3"));
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 0, 1, 2}));

  // A listener sees the new value already stored.
  double seen = 0;
  property.addListener([&] { seen = property.get(); });
  property.set(4.0);
  EXPECT_EQ(seen, 4.0);
}

TEST(Properties, ColorsCompareByArgbAndKindsStartFromZero) {
  ColorProperty color(Gdiplus::Color(static_cast<Gdiplus::ARGB>(0x80112233u)));
  int calls = 0;
  color.addListener([&calls] { ++calls; });
  color.set(Gdiplus::Color(0x80, 0x11, 0x22, 0x33));
  EXPECT_EQ(calls, 0);
  color.set(Gdiplus::Color(0x81, 0x11, 0x22, 0x33));
  EXPECT_EQ(calls, 1);

  EXPECT_EQ(ColorProperty().get().GetValue(), 0u);
  EXPECT_EQ(StringProperty("initial").get(), "initial");
  EXPECT_EQ(StringProperty().get(), "");
  EXPECT_EQ(IntProperty().get(), 0);
  EXPECT_EQ(DoubleProperty().get(), 0.0);
  EXPECT_EQ(AlignmentProperty().get(), Gdiplus::StringAlignmentNear);
  EXPECT_EQ(PointProperty().get(), CPoint(0, 0));
  EXPECT_EQ(RectProperty().get(), CRect(0, 0, 0, 0));
  EXPECT_EQ(PathPrimitiveProperty().get(), (PathPrimitive{PathPrimitive::kLine, {}}));
  EXPECT_TRUE(ArrayProperty<PathPrimitiveProperty>().get().empty());
}

}  // namespace
