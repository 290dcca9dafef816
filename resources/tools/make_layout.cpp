// Build-time tool: writes the editor's built-in layout and the sender's
// layout as two-space indented JSON, every value made from the rules below
// (computed numbers as the shortest decimal that reads back to the same
// double).
//
//   hx_make_layout <editor layout.json> <sender layout.json>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// A JSON value, just enough to write the layouts in a fixed member order.
struct Json {
  enum class Kind { kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNumber;
  double number = 0;
  std::string text;
  std::vector<Json> items;                            // array
  std::vector<std::pair<std::string, Json>> members;  // object, in writing order

  Json(double v) : number(v) {}  // NOLINT: numbers read naturally
  Json(int v) : number(v) {}     // NOLINT
  Json(const char* s) : kind(Kind::kString), text(s) {}
  Json(std::string s) : kind(Kind::kString), text(std::move(s)) {}
  static Json Array(std::vector<Json> items) {
    Json j(0);
    j.kind = Kind::kArray;
    j.items = std::move(items);
    return j;
  }
  static Json Object() {
    Json j(0);
    j.kind = Kind::kObject;
    return j;
  }
  Json& add(const std::string& key, Json value) {
    members.emplace_back(key, std::move(value));
    return *this;
  }
};

std::string Number(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Every array element and object member on its own line.
void Write(const Json& j, int depth, std::string& out) {
  const std::string pad(static_cast<std::size_t>(2 * (depth + 1)), ' ');
  const std::string end_pad(static_cast<std::size_t>(2 * depth), ' ');
  switch (j.kind) {
    case Json::Kind::kNumber:
      out += Number(j.number);
      return;
    case Json::Kind::kString:
      out += Quoted(j.text);
      return;
    case Json::Kind::kArray:
      if (j.items.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (std::size_t i = 0; i < j.items.size(); ++i) {
        out += pad;
        Write(j.items[i], depth + 1, out);
        out += i + 1 < j.items.size() ? ",\n" : "\n";
      }
      out += end_pad + "]";
      return;
    case Json::Kind::kObject:
      if (j.members.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (std::size_t i = 0; i < j.members.size(); ++i) {
        out += pad + Quoted(j.members[i].first) + ": ";
        Write(j.members[i].second, depth + 1, out);
        out += i + 1 < j.members.size() ? ",\n" : "\n";
      }
      out += end_pad + "}";
      return;
  }
}

Json Argb(double a, double r, double g, double b) { return Json::Array({a, r, g, b}); }
Json Point(double x, double y) { return Json::Array({x, y}); }
Json Rect(double l, double t, double r, double b) { return Json::Array({l, t, r, b}); }

const char kFont[] = "Courier Prime Code.ttf";

Json Text(double size, Json color) {
  Json j = Json::Object();
  j.add("font_name", kFont).add("font_size", size).add("color", std::move(color));
  return j;
}

Json Segment(const char* type, std::vector<Json> points) {
  Json j = Json::Object();
  j.add("type", type).add("points", Json::Array(std::move(points)));
  return j;
}

struct Knob {
  const char* name;
  double cx, cy;
  int marks;
  double begin_angle, end_angle;
  const char* caption_entry;
  const char* caption;
  const char* tick_family;
  struct Tick {
    const char* text;
    double radius, angle;
  };
  std::vector<Tick> ticks;
};

// The editor's knobs, in the order their entries appear.
std::vector<Knob> EditorKnobs() {
  return {
      {"compensation_knob", 708, 324, 4, -120, 120, "compensation_label", "Compensation", "compensation_tick_label",
       {{"Flat", 50, -120}, {"3.0dB/oct", 48, -50}, {"4.5dB/oct", 48, 50}, {"Psycho", 50, 120}}},
      {"spectrum_mode_knob", 708, 446, 3, -120, 120, "spectrum_mode_label", "Spectrum Mode",
       "spectrum_mode_tick_label", {{"Simple", 56, -120}, {"Leader", 40, 0}, {"Both", 56, 120}}},
      {"output_mode_knob", 708, 224, 4, -120, 120, "output_mode_label", "Output", "output_mode_tick_label",
       {{"Dry", 50, -122}, {"Wet", 44, -42}, {"Wet-Dry", 44, 42}, {"Interference", 54, 120}}},
      {"signal_selector_knob", 708, 326, 2, -60, 60, "signal_selector_label", "Signal Selector",
       "signal_selector_tick_label", {{"Pre", 48, -60}, {"Post", 48, 60}}},
      {"ratio_knob", 708, 88, 9, -120, 120, "ratio_label", "Intensity", "ratio_tick_label",
       {{"0 %", 44, -120}, {"", 40, 0}, {"100 %", 48, 120}}},
      {"share_threshold_knob", 708, 206, 9, -120, 120, "share_threshold_label", "Share Threshold",
       "share_threshold_tick_label", {{"-96", 44, -120}, {"-60", 40, 0}, {"-24", 44, 120}}},
      {"speed_knob", 708, 424, 9, -120, 120, "speed_label", "Speed", "speed_tick_label",
       {{"Fast", 44, -120}, {"", 40, 0}, {"Slow", 44, 120}}},
  };
}

Json KnobEntry(const Knob& k) {
  std::vector<Json> marks;
  for (int i = 0; i < k.marks; ++i) {
    Json mark = Json::Object();
    mark.add("width", 1).add("begin_radius", 26).add("end_radius", 31).add("color", Argb(255, 255, 255, 255));
    marks.push_back(std::move(mark));
  }
  Json j = Json::Object();
  j.add("center", Point(k.cx, k.cy))
      .add("tick_marks", Json::Array(std::move(marks)))
      .add("main_circle_radius", 22)
      .add("main_circle_shadow_radius", 33)
      .add("mouseable_radius", 50)
      .add("view_radius", 50)
      .add("position_line_color", Argb(255, 133.5, 255, 255))
      .add("position_line_border_color", Argb(60, 0, 0, 0))
      .add("position_blur_range", 10)
      .add("position_blur_scale", 3)
      .add("position_blur_iteration", 3)
      .add("begin_angle", k.begin_angle)
      .add("end_angle", k.end_angle);
  return j;
}

// Position and scale labels sit at the knob's centre plus r (sin a, -cos a),
// a in degrees clockwise from straight up.
Json TickEntry(const Knob& k, const Knob::Tick& t) {
  const double radians = t.angle * (std::numbers::pi / 180.0);
  Json j = Text(7, Argb(120, 255, 255, 255));
  j.add("text", t.text)
      .add("radius", t.radius)
      .add("angle", t.angle)
      .add("position", Point(k.cx + t.radius * std::sin(radians), k.cy - t.radius * std::cos(radians)));
  return j;
}

double ColumnX(int track) { return 118 + 15.75 * track; }

Json EditorLayout() {
  const std::vector<Knob> knobs = EditorKnobs();
  const auto knob = [&knobs](const std::string& name) -> const Knob& {
    for (const Knob& k : knobs) {
      if (name == k.name) return k;
    }
    return knobs.front();
  };
  Json doc = Json::Object();

  Json background = Json::Object();
  background.add("size", Rect(0, 0, 800, 492)).add("begin_color", Argb(255, 60, 60, 60));
  doc.add("background", std::move(background));

  for (const Knob& k : knobs) doc.add(k.name, KnobEntry(k));

  for (const char* name : {"compensation_knob", "signal_selector_knob", "spectrum_mode_knob", "output_mode_knob",
                           "ratio_knob", "share_threshold_knob", "speed_knob"}) {
    const Knob& k = knob(name);
    Json caption = Text(9, Argb(160, 255, 255, 255));
    caption.add("text", k.caption).add("position", Point(k.cx, k.cy + 40));
    doc.add(k.caption_entry, std::move(caption));
  }

  Json title = Text(12, Argb(128, 255, 255, 255));
  title.add("text", "Orvanto")
      .add("position", Point(792, 1))
      .add("alignment", "far")
      .add("line_alignment", "near")
      .add("letter_spacing", 12);
  doc.add("title_label", std::move(title));

  const auto header = [](const char* text, double y) {
    Json j = Text(8, Argb(120, 255, 255, 255));
    j.add("text", text).add("position", Point(18, y)).add("alignment", "near");
    return j;
  };
  doc.add("track_label", header("Track", 398));
  doc.add("share_label", header("Share", 422));
  doc.add("interference_label", header("Interference", 446));
  doc.add("solo_label", header("Mute / Solo", 470));

  // Totals above the chart; the hovered track's figures, invisible until the
  // refresh colours them. Value texts are filled by the refresh.
  struct Figure {
    const char* name;
    const char* text;  // null: no text
    double x, y;
    bool total;
  };
  const Figure figures[] = {
      {"total_interference_wet_label", "Total Interference Wet", 554, 36, true},
      {"total_interference_wet_value_label", nullptr, 602, 36, true},
      {"total_interference_dry_label", "Dry", 554, 52, true},
      {"total_interference_dry_value_label", nullptr, 602, 52, true},
      {"active_share_label", "Share", 554, 314, false},
      {"active_share_value_label", nullptr, 602, 314, false},
      {"active_interference_wet_label", "Interference Wet", 554, 330, false},
      {"active_interference_wet_value_label", nullptr, 602, 330, false},
      {"active_interference_dry_label", "Dry", 554, 346, false},
      {"active_interference_dry_value_label", nullptr, 602, 346, false},
  };
  for (const Figure& f : figures) {
    Json j = f.total ? Text(9, Argb(128, 255, 255, 255)) : Text(9, Argb(0, 0, 0, 0));
    if (f.text != nullptr) j.add("text", f.text);
    j.add("position", Point(f.x, f.y)).add("alignment", "far").add("line_alignment", f.total ? "near" : "far");
    doc.add(f.name, std::move(j));
  }

  doc.add("reduction_label", header("Reduction", 470));

  Json title_frame = Json::Object();
  title_frame
      .add("path", Json::Array({Segment("bezier", {Point(620, -1), Point(650, -1), Point(650, 24), Point(680, 24)}),
                                Segment("line", {Point(680, 24), Point(800, 24)})}))
      .add("color", Argb(60, 255, 255, 255))
      .add("line_width", 1);
  doc.add("title_frame", std::move(title_frame));

  Json separator = Json::Object();
  separator.add("path", Json::Array({Segment("line", {Point(636, 160), Point(792, 160)})}))
      .add("color", Argb(60, 255, 255, 255))
      .add("line_width", 1);
  doc.add("separate_line1", std::move(separator));

  Json chart = Json::Object();
  chart.add("left_top", Point(40, 28))
      .add("line_margin", 20)
      .add("line_count", 17)
      .add("chart_width", 570)
      .add("color_scale", 30)
      .add("color_gamma", 0.5);
  doc.add("orvanto_chart", std::move(chart));

  constexpr int kTracks = 32;
  for (int i = 0; i < kTracks; ++i) {
    const double x = ColumnX(i);
    Json j = Json::Object();
    j.add("size", Rect(x - 7.875, 368, x + 7.875, 546))
        .add("mouseable_size", Rect(x - 7.875, 368, x + 7.875, 546))
        .add("begin_color", Argb(0, 0, 0, 0))
        .add("end_color", Argb(0, 0, 0, 0));
    doc.add("track_mouse_rect" + std::to_string(i), std::move(j));
  }
  const auto bars = [&doc](const char* family, double half, double top, double bottom) {
    for (int i = 0; i < kTracks; ++i) {
      const double x = ColumnX(i);
      Json j = Json::Object();
      j.add("size", Rect(x - half, top, x + half, bottom));
      doc.add(family + std::to_string(i), std::move(j));
    }
  };
  bars("share_rect", 4.725, 412, 423);
  bars("interference_rect", 4.725, 436, 447);
  bars("solo_rect", 3, 465, 471);

  for (const char* name : {"compensation_knob", "signal_selector_knob", "spectrum_mode_knob", "output_mode_knob",
                           "ratio_knob", "share_threshold_knob", "speed_knob"}) {
    const Knob& k = knob(name);
    for (std::size_t i = 0; i < k.ticks.size(); ++i) {
      doc.add(k.tick_family + std::to_string(i), TickEntry(k, k.ticks[i]));
    }
  }

  for (int i = 0; i < kTracks; ++i) {
    Json j = Text(8, Argb(120, 255, 255, 255));
    j.add("text", std::to_string(i)).add("position", Point(ColumnX(i), 396));
    doc.add("track_label" + std::to_string(i), std::move(j));
  }
  const auto row_labels = [&doc](const char* family, double y) {
    for (int i = 0; i < kTracks; ++i) {
      Json j = Text(8, Argb(120, 255, 255, 255));
      j.add("position", Point(ColumnX(i), y));
      doc.add(family + std::to_string(i), std::move(j));
    }
  };
  row_labels("share_label", 422);
  row_labels("interference_label", 446);
  row_labels("reduction_label", 470);
  return doc;
}

// The companion sender's window, 346 by 160: a title, the track it sends to
// (a knob over the 32 tracks with its number), a level meter and the link
// state. The same widget kinds and property keys as the editor's layout.
Json SenderLayout() {
  Json doc = Json::Object();
  Json background = Json::Object();
  background.add("size", Rect(0, 0, 346, 160))
      .add("begin_color", Argb(255, 60, 60, 60))
      .add("end_color", Argb(255, 40, 40, 40));
  doc.add("background", std::move(background));

  Json title = Text(12, Argb(128, 255, 255, 255));
  title.add("text", "Orvanto Sender")
      .add("position", Point(338, 1))
      .add("alignment", "far")
      .add("line_alignment", "near")
      .add("letter_spacing", 8);
  doc.add("title_label", std::move(title));

  Json title_frame = Json::Object();
  title_frame
      .add("path", Json::Array({Segment("bezier", {Point(166, -1), Point(196, -1), Point(196, 24), Point(226, 24)}),
                                Segment("line", {Point(226, 24), Point(346, 24)})}))
      .add("color", Argb(60, 255, 255, 255))
      .add("line_width", 1);
  doc.add("title_frame", std::move(title_frame));

  Knob track{"track_knob", 70, 92, 32, -135, 135, "track_knob_label", "Track", "track_tick_label",
             {{"0", 48, -135}, {"15", 44, 0}, {"31", 48, 135}}};
  Json knob = KnobEntry(track);
  doc.add(track.name, std::move(knob));
  Json caption = Text(9, Argb(160, 255, 255, 255));
  caption.add("text", track.caption).add("position", Point(track.cx, track.cy + 40));
  doc.add(track.caption_entry, std::move(caption));
  for (std::size_t i = 0; i < track.ticks.size(); ++i) {
    doc.add(track.tick_family + std::to_string(i), TickEntry(track, track.ticks[i]));
  }
  Json track_value = Text(16, Argb(200, 200, 255, 255));
  track_value.add("position", Point(track.cx, track.cy)).add("line_alignment", "near");
  doc.add("track_value_label", std::move(track_value));

  Json separator = Json::Object();
  separator.add("path", Json::Array({Segment("line", {Point(150, 40), Point(150, 148)})}))
      .add("color", Argb(60, 255, 255, 255))
      .add("line_width", 1);
  doc.add("separate_line1", std::move(separator));

  // Two meter bars (left, right) of 20 segments each.
  for (int ch = 0; ch < 2; ++ch) {
    const double top = 56 + 28 * ch;
    Json header = Text(8, Argb(120, 255, 255, 255));
    header.add("text", ch == 0 ? "L" : "R").add("position", Point(166, top + 6)).add("alignment", "near");
    doc.add("level_label" + std::to_string(ch), std::move(header));
    for (int s = 0; s < 20; ++s) {
      const double left = 180 + 7.5 * s;
      Json j = Json::Object();
      j.add("size", Rect(left, top, left + 6, top + 12))
          .add("begin_color", Argb(255, 80, 80, 80))
          .add("end_color", Argb(255, 60, 60, 60));
      doc.add("level_rect" + std::to_string(ch) + "_" + std::to_string(s), std::move(j));
    }
  }

  Json link = Text(9, Argb(160, 255, 255, 255));
  link.add("text", "Link").add("position", Point(166, 128)).add("alignment", "near");
  doc.add("link_label", std::move(link));
  Json link_state = Text(9, Argb(128, 255, 255, 255));
  link_state.add("position", Point(330, 128)).add("alignment", "far");
  doc.add("link_value_label", std::move(link_state));
  Json link_rect = Json::Object();
  link_rect.add("size", Rect(200, 124, 208, 132)).add("begin_color", Argb(255, 100, 100, 100));
  doc.add("link_rect", std::move(link_rect));
  return doc;
}

bool WriteFile(const char* path, const Json& doc) {
  std::string text;
  Write(doc, 0, text);
  text += "\n";
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <editor layout.json> <sender layout.json>\n", argv[0]);
    return 2;
  }
  if (!WriteFile(argv[1], EditorLayout()) || !WriteFile(argv[2], SenderLayout())) {
    std::fprintf(stderr, "%s: cannot write the layouts\n", argv[0]);
    return 1;
  }
  return 0;
}
