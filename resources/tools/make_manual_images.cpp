// Build-time tool: draws the manual's diagrams and writes them as PNG.
//
//   hx_make_manual_images <folder>
//
// Routing, bands, output modes, a track column, the knobs, the chart's parts
// (8-bit RGB), the context menu and the latency timeline (8-bit palette,
// drawn without anti-aliasing so that a few colours suffice). The editor
// and sender pictures are rendered from the editor itself, elsewhere.
#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kFont = "Courier Prime Sans";

struct Rgb {
  double r, g, b;
};

const Rgb kBackground{0.09, 0.10, 0.11};
const Rgb kPanel{0.15, 0.17, 0.19};
const Rgb kLine{0.55, 0.62, 0.66};
const Rgb kText{0.90, 0.94, 0.96};
const Rgb kDim{0.60, 0.66, 0.70};
const Rgb kAccent{0.78, 1.0, 1.0};

// The tracks' colours: hue 33.75 degrees a track, saturation 0.6, value 1.
Rgb TrackColour(int track) {
  const double h = std::fmod(track * 33.75, 360.0) / 60.0;
  const double s = 0.6;
  const int sector = static_cast<int>(h);
  const double f = h - sector;
  const double p = 1 - s, q = 1 - s * f, t = 1 - s * (1 - f);
  switch (sector % 6) {
    case 0: return {1, t, p};
    case 1: return {q, 1, p};
    case 2: return {p, 1, t};
    case 3: return {p, q, 1};
    case 4: return {t, p, 1};
    default: return {1, p, q};
  }
}

class Canvas {
 public:
  Canvas(int width, int height, bool crisp)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
    if (crisp) {
      cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
      cairo_set_font_options(cr_, options);
      cairo_font_options_destroy(options);
    }
    Colour(kBackground);
    cairo_paint(cr_);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }
  cairo_surface_t* surface() { return surface_; }

  void Colour(const Rgb& c, double alpha = 1.0) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

  void Box(double x, double y, double w, double h, const Rgb& fill, const Rgb& edge, double radius = 6) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr_, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr_, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
    Colour(fill);
    cairo_fill_preserve(cr_);
    Colour(edge);
    cairo_set_line_width(cr_, 1.5);
    cairo_stroke(cr_);
  }

  void Rect(double x, double y, double w, double h, const Rgb& fill, double alpha = 1.0) {
    cairo_rectangle(cr_, x, y, w, h);
    Colour(fill, alpha);
    cairo_fill(cr_);
  }

  void Line(double x0, double y0, double x1, double y1, const Rgb& c, double width = 1.5) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    Colour(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }

  void Arrow(double x0, double y0, double x1, double y1, const Rgb& c) {
    Line(x0, y0, x1, y1, c);
    const double a = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x1 - 9 * std::cos(a - 0.4), y1 - 9 * std::sin(a - 0.4));
    cairo_line_to(cr_, x1 - 9 * std::cos(a + 0.4), y1 - 9 * std::sin(a + 0.4));
    cairo_close_path(cr_);
    Colour(c);
    cairo_fill(cr_);
  }

  // align: 0 left, 0.5 centre, 1 right; y is the baseline.
  void Text(const std::string& text, double x, double y, double size, const Rgb& c, double align = 0,
            bool bold = false) {
    cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_move_to(cr_, x - align * extents.x_advance, y);
    Colour(c);
    cairo_show_text(cr_, text.c_str());
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// libpng reports errors by longjmp: the part that may jump keeps no locals
// that change after setjmp.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height, int color_type,
               const std::vector<png_color>& palette, const std::vector<std::uint8_t>& pixels,
               std::size_t row_bytes) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  return true;
}

// 8-bit RGB, or 8-bit palette when asked (the image must then hold at most
// 256 colours, which crisp drawing guarantees).
bool Save(Canvas& canvas, const std::string& path, bool palette) {
  cairo_surface_flush(canvas.surface());
  const int width = cairo_image_surface_get_width(canvas.surface());
  const int height = cairo_image_surface_get_height(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  const std::uint8_t* data = cairo_image_surface_get_data(canvas.surface());
  std::vector<std::uint8_t> pixels;
  std::vector<png_color> colours;
  std::map<std::uint32_t, std::uint8_t> index;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x] & 0xffffffu;
      const auto r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8),
                 b = static_cast<std::uint8_t>(p);
      if (!palette) {
        pixels.insert(pixels.end(), {r, g, b});
        continue;
      }
      auto found = index.find(p);
      if (found == index.end()) {
        if (colours.size() == 256) {
          std::fprintf(stderr, "%s: more than 256 colours\n", path.c_str());
          return false;
        }
        found = index.emplace(p, static_cast<std::uint8_t>(colours.size())).first;
        colours.push_back(png_color{r, g, b});
      }
      pixels.push_back(found->second);
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool ok = info != nullptr &&
                  WriteRows(png, info, file, width, height, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                            colours, pixels, static_cast<std::size_t>(width) * (palette ? 1 : 3));
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

// ERB-wide band edges from 0 Hz to fs / 2 (the ERB-number scale).
std::vector<double> BandEdges(double fs) {
  auto erb_number = [](double f) { return 21.4 * std::log10(1 + 0.00437 * f); };
  auto frequency = [](double e) { return (std::pow(10.0, e / 21.4) - 1) / 0.00437; };
  std::vector<double> edges;
  const double top = erb_number(fs / 2);
  for (double e = 0; e < top - 0.5; e += 1) edges.push_back(frequency(e));
  edges.push_back(fs / 2);
  return edges;
}

double LogX(double f, double x0, double width) {
  return x0 + width * (std::log10(f) - std::log10(50.0)) / (std::log10(20000.0) - std::log10(50.0));
}

void Routing(Canvas& c) {
  c.Text("Routing", 24, 36, 22, kText, 0, true);
  const double left = 24, box_w = 170;
  const int shown[] = {1, 2, 3, 4, 32};
  double y = 70;
  c.Box(left, y, box_w, 34, kPanel, kDim);
  c.Text("main input", left + 12, y + 22, 14, kDim);
  c.Text("(not mixed)", left + box_w + 10, y + 22, 13, kDim);
  y += 56;
  for (int k : shown) {
    if (k == 32) {
      c.Text("...", left + box_w / 2, y + 6, 18, kDim, 0.5);
      y += 24;
    }
    const Rgb colour = TrackColour(k - 1);
    c.Box(left, y, box_w, 34, kPanel, colour);
    c.Text("aux input " + std::to_string(k), left + 12, y + 22, 14, colour);
    c.Arrow(left + box_w, y + 17, 330, 262, colour);
    y += 46;
  }
  // The senders and their shared queue.
  c.Box(left, 420, box_w, 34, kPanel, kAccent);
  c.Text("Orvanto Sender", left + 12, 442, 14, kAccent);
  c.Box(left, 466, box_w, 34, kPanel, kAccent);
  c.Text("Orvanto Sender", left + 12, 488, 14, kAccent);
  c.Box(232, 430, 96, 60, kPanel, kLine);
  c.Text("shared", 280, 455, 13, kText, 0.5);
  c.Text("queue", 280, 474, 13, kText, 0.5);
  c.Arrow(left + box_w, 437, 232, 452, kAccent);
  c.Arrow(left + box_w, 483, 232, 468, kAccent);
  c.Arrow(280, 430, 350, 312, kAccent);
  c.Text("placed by project time", 300, 520, 13, kDim);
  // The module.
  c.Box(340, 150, 250, 250, kPanel, kText, 10);
  c.Text("Orvanto Demo", 465, 180, 18, kText, 0.5, true);
  const char* stages[] = {"32 tracks", "split into ERB bands", "band rule: tame", "what is masked", "resynthesise",
                          "sum, output mode"};
  for (int i = 0; i < 6; ++i) c.Text(stages[i], 465, 215 + i * 28, 14, i == 2 || i == 3 ? kAccent : kDim, 0.5);
  c.Arrow(590, 275, 660, 275, kText);
  c.Box(660, 250, 80, 50, kPanel, kText);
  c.Text("stereo", 700, 271, 13, kText, 0.5);
  c.Text("out", 700, 289, 13, kText, 0.5);
  c.Text("33 stereo inputs, 1 stereo output", 465, 430, 13, kDim, 0.5);
}

void Bands(Canvas& c) {
  c.Text("Bands one ERB wide", 24, 36, 22, kText, 0, true);
  const double x0 = 40, w = 675;
  const std::vector<double> edges = BandEdges(48000);
  // Top: the bands on a logarithmic axis, alternately shaded.
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const double a = std::max(edges[i], 50.0), b = std::min(edges[i + 1], 20000.0);
    if (b <= a) continue;
    const double xa = LogX(a, x0, w), xb = LogX(b, x0, w);
    c.Rect(xa, 60, xb - xa, 90, i % 2 ? kPanel : Rgb{0.22, 0.26, 0.29});
  }
  for (double f : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0}) {
    const double x = LogX(f, x0, w);
    c.Line(x, 150, x, 158, kLine, 1);
    c.Text(f < 1000 ? std::to_string(static_cast<int>(f)) : std::to_string(static_cast<int>(f / 1000)) + "k", x,
           174, 13, kDim, 0.5);
  }
  c.Text(std::to_string(edges.size() - 1) + " bands at 48 kHz, each one ERB wide:", x0, 200, 14, kText);
  c.Text("about 26 Hz at the bottom, 2.6 kHz at the top", x0, 220, 14, kDim);
  // Bottom: one band, six tracks, the loudest is the reference.
  c.Text("In one band:", x0, 262, 16, kText, 0, true);
  const double levels[] = {-6, -14, -9, -30, -20, -40};
  const double base = 510, scale = 3.6;
  for (int t = 0; t < 6; ++t) {
    const double x = 70 + t * 70;
    const double top = base - (60 + levels[t]) * scale;
    c.Rect(x, top, 44, base - top, TrackColour(t), t == 0 ? 1.0 : 0.75);
    c.Text(std::to_string(t + 1), x + 22, base + 20, 14, kText, 0.5);
    if (t == 0) c.Text("loudest", x + 22, top - 8, 13, kAccent, 0.5);
  }
  c.Line(60, base - 54 * scale, 480, base - 54 * scale, kAccent, 1);
  c.Text("gain of a track in the band", 500, 300, 14, kText);
  c.Text("= (its level / loudest)^p,", 500, 322, 14, kAccent);
  c.Text("p = 1 ... 4 (Intensity),", 500, 344, 14, kDim);
  c.Text("then scaled so the band", 500, 376, 14, kText);
  c.Text("keeps its total energy", 500, 398, 14, kText);
  c.Text("tracks far under the", 500, 430, 14, kDim);
  c.Text("loudest are tamed most", 500, 452, 14, kDim);
}

void OutputModes(Canvas& c) {
  c.Text("Output modes", 24, 34, 22, kText, 0, true);
  struct Mode {
    const char* name;
    const char* what;
    const char* formula;
  };
  const Mode modes[] = {{"Dry", "the plain sum", "sum of the tracks"},
                        {"Mix", "the processed mix", "sum of tamed bands"},
                        {"Difference", "what changed", "Mix - Dry"},
                        {"Unmasked", "what was hidden", "Mix without loudest"}};
  for (int i = 0; i < 4; ++i) {
    const double x = 20 + (i % 2) * 315, y = 56 + (i / 2) * 170;
    c.Box(x, y, 295, 150, kPanel, i == 1 ? kAccent : kLine);
    c.Text(modes[i].name, x + 14, y + 30, 18, i == 1 ? kAccent : kText, 0, true);
    c.Text(modes[i].what, x + 14, y + 54, 14, kText);
    c.Text(modes[i].formula, x + 14, y + 76, 13, kDim);
    // Six bars per mode, one per track, in one band.
    const double base = y + 136;
    for (int t = 0; t < 6; ++t) {
      const double dry[] = {34, 26, 30, 12, 20, 8};
      const double mix[] = {34, 20, 25, 6, 13, 3};
      double h = 0;
      switch (i) {
        case 0: h = dry[t]; break;
        case 1: h = mix[t]; break;
        case 2: h = std::fabs(mix[t] - dry[t]); break;
        default: h = t == 0 ? 0 : mix[t]; break;
      }
      c.Rect(x + 150 + t * 22, base - h * 1.3, 16, h * 1.3, TrackColour(t), 0.85);
    }
    c.Line(x + 145, base, x + 285, base, kLine, 1);
  }
  c.Text("Default: Mix. Bypass sounds like Dry, with the same latency.", 20, 388, 13, kDim);
}

void TrackColumns(Canvas& c) {
  c.Text("A track column", 24, 34, 22, kText, 0, true);
  // Three columns drawn large: number, share bar, interference bar, marker.
  const double share[] = {0.9, 0.45, 0.2};
  const double interference[] = {0.25, 0.7, 1.0};
  const bool on[] = {true, true, false};
  for (int k = 0; k < 3; ++k) {
    const double x = 40 + k * 80;
    const Rgb colour = TrackColour(k);
    c.Box(x, 70, 64, 330, kPanel, k == 0 ? kAccent : kLine, 4);
    c.Text(std::to_string(k + 1), x + 32, 104, 22, colour, 0.5, true);
    c.Rect(x + 10, 300 - share[k] * 150, 18, share[k] * 150, colour, 0.9);
    c.Rect(x + 36, 300 - interference[k] * 150, 18, interference[k] * 150, colour, 0.55);
    c.Rect(x + 10, 330, 44, 40, colour, on[k] ? 0.9 : 0.08);
  }
  const double lx = 290;
  c.Arrow(lx - 4, 98, 120, 98, kText);
  c.Text("track number", lx, 103, 15, kText);
  c.Arrow(lx - 4, 200, 70, 200, kText);
  c.Text("share bar", lx, 196, 15, kText);
  c.Text("its share of the spectrum", lx, 216, 13, kDim);
  c.Arrow(lx - 4, 260, 258, 260, kText);
  c.Text("interference bar", lx, 256, 15, kText);
  c.Text("how much it is masked", lx, 276, 13, kDim);
  c.Arrow(lx - 4, 350, 254, 350, kText);
  c.Text("mute/solo marker", lx, 346, 15, kText);
  c.Text("lit while the track is on", lx, 366, 13, kDim);
  c.Text("click: track off / on", 40, 428, 15, kAccent);
  c.Text("right-click: solo / all on", 40, 450, 15, kAccent);
  c.Text("track 3 is off", 280, 428, 13, kDim);
}

void Knob(Canvas& c, double cx, double cy, double value, const char* title, const std::vector<std::string>& ticks,
          int selected) {
  const double r = 46;
  const double begin = 0.75 * kPi, range = 1.5 * kPi;
  cairo_t* cr = c.cr();
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  c.Colour(Rgb{0.30, 0.33, 0.36});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r + 6, begin, begin + range);
  c.Colour(kLine, 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double a = begin + value * range;
  c.Line(cx + 12 * std::cos(a), cy + 12 * std::sin(a), cx + (r - 4) * std::cos(a), cy + (r - 4) * std::sin(a),
         kAccent, 3);
  c.Text(title, cx, cy + r + 34, 15, kText, 0.5, true);
  const int n = static_cast<int>(ticks.size());
  for (int i = 0; i < n; ++i) {
    const double t = n == 1 ? 0 : static_cast<double>(i) / (n - 1);
    const double ta = begin + t * range;
    const double tx = cx + (r + 22) * std::cos(ta), ty = cy + (r + 22) * std::sin(ta);
    c.Text(ticks[i], tx, ty + 4, 11, i == selected ? kAccent : kDim, std::cos(ta) < -0.3 ? 1 : std::cos(ta) > 0.3 ? 0 : 0.5);
  }
}

void Knobs(Canvas& c) {
  c.Text("The knobs", 24, 34, 22, kText, 0, true);
  Knob(c, 130, 140, 0.5, "Intensity", {"0", "100"}, -1);
  Knob(c, 400, 140, 1.0 / 3, "Compensation", {"Flat", "10dB", "15dB", "Loud"}, 1);
  Knob(c, 130, 330, 0.3230075, "Speed", {"1x", "30x"}, -1);
  Knob(c, 400, 330, 1.0 / 3, "Output", {"Dry", "Mix", "Diff", "Unm."}, 1);
  c.Text("drag up/down or turn the wheel; the lit label is the step in use", 266, 446, 12, kDim, 0.5);
}

void ChartGuide(Canvas& c) {
  c.Text("Reading the chart", 24, 32, 22, kText, 0, true);
  const double x0 = 80, y0 = 80, w = 420, h = 240;
  c.Box(x0 - 20, y0 - 10, w + 30, h + 36, Rgb{0.0, 0.0, 0.0}, kLine, 8);
  for (int i = 0; i <= 8; i += 2) {
    const double y = y0 + h * i / 8.0;
    c.Line(x0, y, x0 + w, y, Rgb{0.30, 0.36, 0.36}, 1);
    c.Text(std::to_string(-12 * i), x0 - 6, y + 4, 11, kAccent, 1);
  }
  for (double f : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0}) {
    const double x = LogX(f, x0, w);
    c.Line(x, y0, x, y0 + h, Rgb{0.30, 0.36, 0.36}, 1);
    c.Text(f < 1000 ? std::to_string(static_cast<int>(f)) : std::to_string(static_cast<int>(f / 1000)) + "k", x,
           y0 + h + 16, 11, kAccent, 0.5);
  }
  // Three made-up track curves.
  for (int t = 0; t < 3; ++t) {
    cairo_t* cr = c.cr();
    for (int i = 0; i <= 60; ++i) {
      const double u = i / 60.0;
      const double centre = 0.2 + 0.3 * t;
      const double level = 0.25 + 0.5 * (u - centre) * (u - centre) * 4 + 0.05 * std::sin(u * 19 + t);
      const double x = x0 + u * w, y = y0 + std::min(0.95, level) * h;
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    c.Colour(TrackColour(t));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  c.Text("dB", x0 - 48, y0 + h / 2 + 34, 12, kDim);
  c.Text("frequency, Hz (logarithmic)", x0 + w / 2, y0 + h + 40, 12, kDim, 0.5);
  c.Text("totals (masked): wet, dry", x0 - 20, 62, 12, kText);
  c.Text("hovered track: share, wet, dry", x0 + 210, 62, 12, kAccent);
  c.Text("one curve", 530, 140, 14, kText);
  c.Text("per track,", 530, 158, 14, kText);
  c.Text("in its colour", 530, 176, 14, kText);
  c.Text("glow behind:", 530, 230, 14, kDim);
  c.Text("recent band", 530, 248, 14, kDim);
  c.Text("levels", 530, 266, 14, kDim);
}

void ContextMenu(Canvas& c) {
  c.Text("Right-click a knob", 20, 30, 18, kText, 0, true);
  c.Rect(150, 48, 290, 140, Rgb{0.86, 0.88, 0.90});
  c.Rect(150, 48, 290, 1, kLine);
  const char* entries[] = {"(the host's own entries)", "Reset to Default", "Open Manual"};
  for (int i = 0; i < 3; ++i) {
    const double y = 60 + i * 40;
    if (i == 1) c.Rect(152, y, 286, 34, Rgb{0.29, 0.56, 0.64});
    c.Text(entries[i], 170, y + 23, 15, i == 0 ? Rgb{0.45, 0.47, 0.50} : i == 1 ? Rgb{1, 1, 1} : Rgb{0.1, 0.1, 0.1});
  }
  c.Line(150, 96, 440, 96, Rgb{0.60, 0.62, 0.64}, 1);
  // The knob that was clicked.
  cairo_arc(c.cr(), 70, 110, 36, 0, 2 * kPi);
  c.Colour(Rgb{0.30, 0.33, 0.36});
  cairo_fill(c.cr());
  c.Arrow(110, 110, 146, 110, kText);
}

void Latency(Canvas& c) {
  c.Text("Latency and the host's compensation", 16, 26, 16, kText, 0, true);
  const double x0 = 110;
  c.Text("tracks in", 14, 74, 13, kText);
  c.Rect(x0, 60, 120, 20, TrackColour(0));
  c.Text("module out", 14, 114, 13, kText);
  c.Rect(x0 + 90, 100, 120, 20, TrackColour(4));
  c.Text("other paths", 14, 154, 13, kText);
  c.Rect(x0 + 90, 140, 120, 20, TrackColour(2));
  c.Line(x0, 90, x0, 190, kDim, 1);
  c.Line(x0 + 90, 90, x0 + 90, 190, kAccent, 1);
  c.Arrow(x0 + 2, 182, x0 + 88, 182, kAccent);
  c.Text("latency", x0 + 100, 187, 13, kAccent);
  c.Text("3,968 samples at 48 kHz", x0 + 100, 207, 12, kDim);
  c.Text("delayed by the host", x0 + 216, 154, 11, kDim);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  struct Picture {
    const char* name;
    int width, height;
    bool palette;
    void (*draw)(Canvas&);
  };
  const Picture pictures[] = {
      {"03-routing.png", 757, 558, false, Routing},          {"04-bands.png", 755, 554, false, Bands},
      {"05-output-modes.png", 650, 398, false, OutputModes}, {"06-track-columns.png", 529, 457, false, TrackColumns},
      {"07-knobs.png", 533, 456, false, Knobs},              {"08-chart-guide.png", 645, 406, false, ChartGuide},
      {"10-context-menu.png", 464, 203, true, ContextMenu},  {"11-latency.png", 458, 219, true, Latency},
  };
  for (const Picture& p : pictures) {
    Canvas canvas(p.width, p.height, p.palette);
    p.draw(canvas);
    if (!Save(canvas, folder + "/" + p.name, p.palette)) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), p.name);
      return 1;
    }
  }
  return 0;
}
