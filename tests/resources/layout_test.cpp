// The built-in layout as the module embeds it, checked entry by entry
// against the rules it is made from (restated here on their own), and the
// two texts that nothing reads.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <picojson.h>

#include "halvex/vst/gui/embedded_files.h"

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

value V(double v) { return value(v); }
value V(const char* s) { return value(std::string(s)); }
value Arr(std::initializer_list<double> numbers) {
  array a;
  for (const double n : numbers) a.push_back(value(n));
  return value(a);
}

std::string StyleText() { return halvex::vst::GetResourceFiles()->getText("style.json"); }

value ParsedStyle() {
  value doc;
  const std::string error = picojson::parse(doc, StyleText());
  EXPECT_TRUE(error.empty()) << error;
  return doc;
}

// The top-level names in the order the text has them.
std::vector<std::string> NamesInOrder(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > 4 && line.compare(0, 3, "  \"") == 0 && line.back() == '{' && line[3] != ' ') {
      names.push_back(line.substr(3, line.find('"', 3) - 3));
    }
  }
  return names;
}

std::vector<std::string> Family(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The document order of the 312 entries.
std::vector<std::string> ExpectedNames() {
  std::vector<std::string> names = {
      "background", "compensation_knob", "spectrum_mode_knob", "output_mode_knob", "signal_selector_knob",
      "ratio_knob", "share_threshold_knob", "speed_knob", "compensation_label", "signal_selector_label",
      "spectrum_mode_label", "output_mode_label", "ratio_label", "share_threshold_label", "speed_label",
      "title_label", "track_label", "share_label", "interference_label", "solo_label",
      "total_interference_wet_label", "total_interference_wet_value_label", "total_interference_dry_label",
      "total_interference_dry_value_label", "active_share_label", "active_share_value_label",
      "active_interference_wet_label", "active_interference_wet_value_label", "active_interference_dry_label",
      "active_interference_dry_value_label", "reduction_label", "title_frame", "separate_line1", "orvanto_chart"};
  const auto add = [&names](const std::vector<std::string>& more) { names.insert(names.end(), more.begin(), more.end()); };
  add(Family("track_mouse_rect", 32));
  add(Family("share_rect", 32));
  add(Family("interference_rect", 32));
  add(Family("solo_rect", 32));
  add(Family("compensation_tick_label", 4));
  add(Family("signal_selector_tick_label", 2));
  add(Family("spectrum_mode_tick_label", 3));
  add(Family("output_mode_tick_label", 4));
  add(Family("ratio_tick_label", 3));
  add(Family("share_threshold_tick_label", 3));
  add(Family("speed_tick_label", 3));
  add(Family("track_label", 32));
  add(Family("share_label", 32));
  add(Family("interference_label", 32));
  add(Family("reduction_label", 32));
  return names;
}

// ---- the rules, restated ----

object TextEntry(double size, value color) {
  object o;
  o["font_name"] = V("Courier Prime Code.ttf");
  o["font_size"] = V(size);
  o["color"] = color;
  return o;
}

struct KnobRule {
  const char* knob;
  double cx, cy;
  int marks;
  double angle;  // begin -angle, end +angle
  const char* caption_entry;
  const char* caption;
  const char* ticks;
  std::vector<std::tuple<const char*, double, double>> labels;
};

const std::vector<KnobRule>& Knobs() {
  static const std::vector<KnobRule> knobs = {
      {"ratio_knob", 708, 88, 9, 120, "ratio_label", "Intensity", "ratio_tick_label",
       {{"0 %", 44, -120}, {"", 40, 0}, {"100 %", 48, 120}}},
      {"output_mode_knob", 708, 224, 4, 120, "output_mode_label", "Output", "output_mode_tick_label",
       {{"Dry", 50, -122}, {"Wet", 44, -42}, {"Wet-Dry", 44, 42}, {"Interference", 54, 120}}},
      {"compensation_knob", 708, 324, 4, 120, "compensation_label", "Compensation", "compensation_tick_label",
       {{"Flat", 50, -120}, {"3.0dB/oct", 48, -50}, {"4.5dB/oct", 48, 50}, {"Psycho", 50, 120}}},
      {"speed_knob", 708, 424, 9, 120, "speed_label", "Speed", "speed_tick_label",
       {{"Fast", 44, -120}, {"", 40, 0}, {"Slow", 44, 120}}},
      {"share_threshold_knob", 708, 206, 9, 120, "share_threshold_label", "Share Threshold",
       "share_threshold_tick_label", {{"-96", 44, -120}, {"-60", 40, 0}, {"-24", 44, 120}}},
      {"signal_selector_knob", 708, 326, 2, 60, "signal_selector_label", "Signal Selector",
       "signal_selector_tick_label", {{"Pre", 48, -60}, {"Post", 48, 60}}},
      {"spectrum_mode_knob", 708, 446, 3, 120, "spectrum_mode_label", "Spectrum Mode", "spectrum_mode_tick_label",
       {{"Simple", 56, -120}, {"Leader", 40, 0}, {"Both", 56, 120}}},
  };
  return knobs;
}

std::map<std::string, value> ExpectedEntries() {
  std::map<std::string, value> e;
  {
    object o;
    o["size"] = Arr({0, 0, 800, 492});
    o["begin_color"] = Arr({255, 60, 60, 60});
    e["background"] = value(o);
  }
  {
    object o = TextEntry(12, Arr({128, 255, 255, 255}));
    o["text"] = V("Orvanto");
    o["position"] = Arr({792, 1});
    o["alignment"] = V("far");
    o["line_alignment"] = V("near");
    o["letter_spacing"] = V(12);
    e["title_label"] = value(o);
  }
  const auto segment = [](const char* type, std::vector<std::pair<double, double>> points) {
    object o;
    o["type"] = V(type);
    array p;
    for (const auto& [x, y] : points) p.push_back(Arr({x, y}));
    o["points"] = value(p);
    return value(o);
  };
  {
    object o;
    o["path"] = value(array{segment("bezier", {{620, -1}, {650, -1}, {650, 24}, {680, 24}}),
                            segment("line", {{680, 24}, {800, 24}})});
    o["color"] = Arr({60, 255, 255, 255});
    o["line_width"] = V(1);
    e["title_frame"] = value(o);
  }
  {
    object o;
    o["path"] = value(array{segment("line", {{636, 160}, {792, 160}})});
    o["color"] = Arr({60, 255, 255, 255});
    o["line_width"] = V(1);
    e["separate_line1"] = value(o);
  }
  {
    object o;
    o["left_top"] = Arr({40, 28});
    o["line_margin"] = V(20);
    o["line_count"] = V(17);
    o["chart_width"] = V(570);
    o["color_scale"] = V(30);
    o["color_gamma"] = V(0.5);
    e["orvanto_chart"] = value(o);
  }
  for (const KnobRule& k : Knobs()) {
    object knob;
    knob["center"] = Arr({k.cx, k.cy});
    object mark;
    mark["width"] = V(1);
    mark["begin_radius"] = V(26);
    mark["end_radius"] = V(31);
    mark["color"] = Arr({255, 255, 255, 255});
    knob["tick_marks"] = value(array(static_cast<std::size_t>(k.marks), value(mark)));
    knob["main_circle_radius"] = V(22);
    knob["main_circle_shadow_radius"] = V(33);
    knob["mouseable_radius"] = V(50);
    knob["view_radius"] = V(50);
    knob["position_line_color"] = Arr({255, 133.5, 255, 255});
    knob["position_line_border_color"] = Arr({60, 0, 0, 0});
    knob["position_blur_range"] = V(10);
    knob["position_blur_scale"] = V(3);
    knob["position_blur_iteration"] = V(3);
    knob["begin_angle"] = V(-k.angle);
    knob["end_angle"] = V(k.angle);
    e[k.knob] = value(knob);

    object caption = TextEntry(9, Arr({160, 255, 255, 255}));
    caption["text"] = V(k.caption);
    caption["position"] = Arr({k.cx, k.cy + 40});
    e[k.caption_entry] = value(caption);

    for (std::size_t i = 0; i < k.labels.size(); ++i) {
      const auto& [text, r, a] = k.labels[i];
      object label = TextEntry(7, Arr({120, 255, 255, 255}));
      label["text"] = V(text);
      label["radius"] = V(r);
      label["angle"] = V(a);
      const double rad = a / 180.0 * std::numbers::pi;
      label["position"] = Arr({k.cx + r * std::sin(rad), k.cy - r * std::cos(rad)});
      e[k.ticks + std::to_string(i)] = value(label);
    }
  }
  const auto header = [&e](const char* name, const char* text, double y) {
    object o = TextEntry(8, Arr({120, 255, 255, 255}));
    o["text"] = V(text);
    o["position"] = Arr({18, y});
    o["alignment"] = V("near");
    e[name] = value(o);
  };
  header("track_label", "Track", 398);
  header("share_label", "Share", 422);
  header("interference_label", "Interference", 446);
  header("solo_label", "Mute / Solo", 470);
  header("reduction_label", "Reduction", 470);

  const auto figure = [&e](const char* name, const char* text, double x, double y, bool total) {
    object o = TextEntry(9, total ? Arr({128, 255, 255, 255}) : Arr({0, 0, 0, 0}));
    if (text != nullptr) o["text"] = V(text);
    o["position"] = Arr({x, y});
    o["alignment"] = V("far");
    o["line_alignment"] = V(total ? "near" : "far");
    e[name] = value(o);
  };
  figure("total_interference_wet_label", "Total Interference Wet", 554, 36, true);
  figure("total_interference_wet_value_label", nullptr, 602, 36, true);
  figure("total_interference_dry_label", "Dry", 554, 52, true);
  figure("total_interference_dry_value_label", nullptr, 602, 52, true);
  figure("active_share_label", "Share", 554, 314, false);
  figure("active_share_value_label", nullptr, 602, 314, false);
  figure("active_interference_wet_label", "Interference Wet", 554, 330, false);
  figure("active_interference_wet_value_label", nullptr, 602, 330, false);
  figure("active_interference_dry_label", "Dry", 554, 346, false);
  figure("active_interference_dry_value_label", nullptr, 602, 346, false);

  for (int i = 0; i < 32; ++i) {
    const double x = 118 + 15.75 * i;
    const std::string n = std::to_string(i);
    object label = TextEntry(8, Arr({120, 255, 255, 255}));
    label["text"] = value(n);
    label["position"] = Arr({x, 396});
    e["track_label" + n] = value(label);
    object mouse;
    mouse["size"] = Arr({x - 7.875, 368, x + 7.875, 546});
    mouse["mouseable_size"] = Arr({x - 7.875, 368, x + 7.875, 546});
    mouse["begin_color"] = Arr({0, 0, 0, 0});
    mouse["end_color"] = Arr({0, 0, 0, 0});
    e["track_mouse_rect" + n] = value(mouse);
    const auto bar = [&](const char* family, double half, double top, double bottom) {
      object o;
      o["size"] = Arr({x - half, top, x + half, bottom});
      e[family + n] = value(o);
    };
    bar("share_rect", 4.725, 412, 423);
    bar("interference_rect", 4.725, 436, 447);
    bar("solo_rect", 3, 465, 471);
    const auto unused = [&](const char* family, double y) {
      object o = TextEntry(8, Arr({120, 255, 255, 255}));
      o["position"] = Arr({x, y});
      e[family + n] = value(o);
    };
    unused("share_label", 422);
    unused("interference_label", 446);
    unused("reduction_label", 470);
  }
  return e;
}

// Same members and lengths; numbers within 1e-9 (computed positions may
// differ in their last bit with the order of the operations).
void ExpectMatches(const value& actual, const value& expected, const std::string& where) {
  if (expected.is<double>()) {
    ASSERT_TRUE(actual.is<double>()) << where;
    EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-9) << where;
  } else if (expected.is<std::string>()) {
    ASSERT_TRUE(actual.is<std::string>()) << where;
    EXPECT_EQ(actual.get<std::string>(), expected.get<std::string>()) << where;
  } else if (expected.is<array>()) {
    ASSERT_TRUE(actual.is<array>()) << where;
    const array& a = actual.get<array>();
    const array& b = expected.get<array>();
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) ExpectMatches(a[i], b[i], where + "[" + std::to_string(i) + "]");
  } else {
    ASSERT_TRUE(actual.is<object>()) << where;
    const object& a = actual.get<object>();
    const object& b = expected.get<object>();
    std::set<std::string> ka, kb;
    for (const auto& m : a) ka.insert(m.first);
    for (const auto& m : b) kb.insert(m.first);
    ASSERT_EQ(ka, kb) << where;
    for (const auto& [key, v] : b) ExpectMatches(a.at(key), v, where + "." + key);
  }
}

TEST(BuiltInLayout, HasThe312EntriesInDocumentOrderAsTwoSpaceIndentedAscii) {
  const std::string text = StyleText();
  ASSERT_FALSE(text.empty());
  for (const char c : text) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "not ASCII";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string::npos) {
      EXPECT_EQ(indent % 2, 0u) << line;
    }
  }
  const std::vector<std::string> names = NamesInOrder(text);
  EXPECT_EQ(names.size(), 312u);
  EXPECT_EQ(names, ExpectedNames());
  const value doc = ParsedStyle();
  ASSERT_TRUE(doc.is<object>());
  EXPECT_EQ(doc.get<object>().size(), 312u);
}

TEST(BuiltInLayout, EveryEntryFollowsItsRule) {
  const value doc = ParsedStyle();
  const std::map<std::string, value> expected = ExpectedEntries();
  ASSERT_EQ(expected.size(), 312u);
  for (const auto& [name, rule] : expected) {
    ASSERT_TRUE(doc.contains(name)) << name;
    ExpectMatches(doc.get(name), rule, name);
  }
}

TEST(BuiltInLayout, StoredValuesAreTheFullPrecisionDecimals) {
  const std::string text = StyleText();
  // Each computed number is stored as the shortest decimal that reads back
  // to its double.
  for (const char* stored : {"665.5975951921787", "250.49596321166024", "671.229866730289", "293.1461947350461",
                             "113.275", "598.375", "614.125", "133.5"}) {
    EXPECT_NE(text.find(stored), std::string::npos) << stored;
  }
  const value doc = ParsedStyle();
  const array& label = doc.get("output_mode_tick_label0").get("position").get<array>();
  EXPECT_EQ(label[0].get<double>(), 665.5975951921787);
  EXPECT_EQ(label[1].get<double>(), 250.49596321166024);
  const array& mouse = doc.get("track_mouse_rect31").get("size").get<array>();
  EXPECT_EQ(mouse[0].get<double>(), 598.375);
  EXPECT_EQ(mouse[2].get<double>(), 614.125);
  const array& solo = doc.get("solo_rect0").get("size").get<array>();
  EXPECT_EQ(solo[0].get<double>(), 115.0);
  EXPECT_EQ(solo[2].get<double>(), 121.0);
  EXPECT_EQ(doc.get("share_rect0").get("size").get<array>()[0].get<double>(), 113.275);
}

TEST(BuiltInLayout, TheTwoTextsNothingReadsAreThere) {
  const halvex::vst::EmbeddedFiles* files = halvex::vst::GetResourceFiles();
  const std::string rc = files->getText("version.rc");
  EXPECT_NE(rc.find("VERSIONINFO"), std::string::npos);
  EXPECT_NE(rc.find("StringFileInfo"), std::string::npos);

  // The sender's layout: the same kinds of entries for a 346 by 160 window,
  // every text in the module's font.
  value sender;
  ASSERT_TRUE(picojson::parse(sender, files->getText("sender_style.json")).empty());
  ASSERT_TRUE(sender.is<object>());
  const array& size = sender.get("background").get("size").get<array>();
  EXPECT_EQ(size[2].get<double>(), 346.0);
  EXPECT_EQ(size[3].get<double>(), 160.0);
  const value doc = ParsedStyle();
  std::set<std::string> keys;
  for (const auto& [name, entry] : doc.get<object>()) {
    for (const auto& member : entry.get<object>()) keys.insert(member.first);
  }
  for (const auto& [name, entry] : sender.get<object>()) {
    for (const auto& [key, v] : entry.get<object>()) {
      EXPECT_TRUE(keys.count(key) == 1) << name << "." << key;
      if (key == "font_name") {
        EXPECT_EQ(v.get<std::string>(), "Courier Prime Code.ttf");
      }
    }
  }
}

}  // namespace
