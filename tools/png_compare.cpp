// orvanto-png-compare: how far two pictures of the same size differ, and where.
//   orvanto-png-compare A.png B.png [--regions FILE] [--tile N] [--worst N] [--blur R]
//                       [--diff OUT.png] [--fail-mean X] [--fail-region X]
// Prints the mean and largest difference of each channel (0 to 255, RGBA),
// then the worst tiles of an N by N grid (32 unless told) and, given a
// regions file ("name left top right bottom" a line, as
// orvanto-editor-picture writes it), the worst regions, each by its mean
// difference over its pixels and colour channels, also after a box blur of
// radius R (2 unless told). --diff writes a picture of the differences: A
// faded to grey, each pixel's largest channel difference laid over it in
// red, four times as strong. Each region's ink (what differs from its
// background) is compared too: how much there is in each picture and how far
// its centre moved. Exits 1 when the whole picture's blurred mean exceeds
// --fail-mean, when a region holds less than --fail-ink of the other
// picture's ink (an element missing) or its ink moved by more than
// --fail-moved pixels (an element shifted); 2 when a picture cannot be read
// or the sizes differ.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<png_byte> rgba;
  std::vector<float> blurred;  // the colour channels after a box blur
  int at(int x, int y, int c) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]; }
  float soft(int x, int y, int c) const { return blurred[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
};

// The colour channels averaged over the (2 r + 1) square around each pixel,
// clipped at the edges: what is left of a difference once edges drawn with
// or without anti-aliasing, or a pixel or two apart, have been averaged out.
void Blur(Picture& p, int r) {
  std::vector<float> rows(static_cast<std::size_t>(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int x0 = std::max(0, x - r), x1 = std::min(p.width - 1, x + r);
      for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        for (int i = x0; i <= x1; ++i) sum += static_cast<float>(p.at(i, y, c));
        rows[(static_cast<std::size_t>(y) * p.width + x) * 3 + c] = sum / static_cast<float>(x1 - x0 + 1);
      }
    }
  }
  p.blurred.assign(rows.size(), 0.0f);
  for (int y = 0; y < p.height; ++y) {
    const int y0 = std::max(0, y - r), y1 = std::min(p.height - 1, y + r);
    for (int x = 0; x < p.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        for (int j = y0; j <= y1; ++j) sum += rows[(static_cast<std::size_t>(j) * p.width + x) * 3 + c];
        p.blurred[(static_cast<std::size_t>(y) * p.width + x) * 3 + c] = sum / static_cast<float>(y1 - y0 + 1);
      }
    }
  }
}

bool Read(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

struct Region {
  std::string name;
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
  double mean = 0.0;                             // over pixels and the colour channels
  int largest = 0;
  long strong = 0;            // pixels with a colour channel off by more than 32
  double blurred_mean = 0.0;  // the same two after the blur
  double blurred_largest = 0.0;
  // What is drawn in the region apart from its background, in each picture:
  // the smaller ink mass over the larger, and how far the centres of the ink
  // are apart in pixels. A missing element reads a ratio near 0, a moved one
  // a shift near its move.
  double ink_ratio = 1.0;
  double ink_shift = 0.0;
};

struct Ink {
  double mass = 0.0, x = 0.0, y = 0.0;
};

// The region's most frequent colour in a picture: its background, as text,
// knobs and bars leave most of their box unpainted.
std::array<int, 3> Background(const Picture& p, const Region& r) {
  std::map<std::array<int, 3>, long> counts;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) ++counts[{p.at(x, y, 0), p.at(x, y, 1), p.at(x, y, 2)}];
  }
  std::array<int, 3> most{};
  long most_count = -1;
  for (const auto& [colour, count] : counts) {
    if (count > most_count) most = colour, most_count = count;
  }
  return most;
}

// A pixel's ink is its largest channel difference from the background (the
// same for both pictures: the first one's), less 4 for rounding. No higher
// floor: an edge drawn with anti-aliasing spreads the ink of one drawn
// without over more, fainter pixels, and keeps its sum.
Ink MeasureInk(const Picture& p, const Region& r, const std::array<int, 3>& background) {
  Ink ink;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p.at(x, y, c) - background[c]));
      if (d <= 4) continue;
      d -= 4;
      ink.mass += d;
      ink.x += d * (x + 0.5);
      ink.y += d * (y + 0.5);
    }
  }
  if (ink.mass > 0.0) ink.x /= ink.mass, ink.y /= ink.mass;
  return ink;
}

// Less ink than four full pixels is not compared.
constexpr double kLeastInk = 4 * 255.0;

// Sums over a region of the per-pixel differences of the colour channels.
void Measure(const Picture& a, const Picture& b, Region& r) {
  r.left = std::clamp(r.left, 0, a.width);
  r.right = std::clamp(r.right, r.left, a.width);
  r.top = std::clamp(r.top, 0, a.height);
  r.bottom = std::clamp(r.bottom, r.top, a.height);
  double sum = 0.0, blurred_sum = 0.0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      int pixel = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(a.at(x, y, c) - b.at(x, y, c));
        sum += d;
        pixel = std::max(pixel, d);
        const double soft = std::abs(a.soft(x, y, c) - b.soft(x, y, c));
        blurred_sum += soft;
        r.blurred_largest = std::max(r.blurred_largest, soft);
      }
      r.largest = std::max(r.largest, pixel);
      if (pixel > 32) ++r.strong;
    }
  }
  const long count = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  r.mean = count > 0 ? sum / (3.0 * count) : 0.0;
  r.blurred_mean = count > 0 ? blurred_sum / (3.0 * count) : 0.0;
  const std::array<int, 3> background = Background(a, r);
  const Ink ink_a = MeasureInk(a, r, background), ink_b = MeasureInk(b, r, background);
  const double more = std::max(ink_a.mass, ink_b.mass);
  if (more >= kLeastInk) {
    r.ink_ratio = std::min(ink_a.mass, ink_b.mass) / more;
    if (std::min(ink_a.mass, ink_b.mass) >= kLeastInk) r.ink_shift = std::hypot(ink_a.x - ink_b.x, ink_a.y - ink_b.y);
  }
}

template <class Worse>
void PrintWorst(const std::string& title, std::vector<Region> regions, std::size_t worst, Worse worse) {
  std::stable_sort(regions.begin(), regions.end(), worse);
  std::printf("%s\n    %-36s %-20s %6s %3s %5s  %7s %6s  %5s %5s\n", title.c_str(), "", "left,top size", "mean",
              "max", ">32", "blurred", "max", "ink", "moved");
  for (std::size_t i = 0; i < std::min(worst, regions.size()); ++i) {
    const Region& r = regions[i];
    std::printf("    %-36s [%3d,%3d %3dx%3d]  %6.2f %3d %5ld  %7.2f %6.1f  %5.2f %5.1f\n", r.name.c_str(), r.left,
                r.top, r.right - r.left, r.bottom - r.top, r.mean, r.largest, r.strong, r.blurred_mean,
                r.blurred_largest, r.ink_ratio, r.ink_shift);
  }
}

bool ByMean(const Region& x, const Region& y) { return x.mean > y.mean; }

bool ReadRegions(const std::string& path, std::vector<Region>& regions) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Region r;
    double left, top, right, bottom;
    if (!(fields >> r.name >> left >> top >> right >> bottom)) continue;
    r.left = static_cast<int>(left);
    r.top = static_cast<int>(top);
    r.right = static_cast<int>(right + 0.999);
    r.bottom = static_cast<int>(bottom + 0.999);
    regions.push_back(r);
  }
  return true;
}

bool WriteDifference(const Picture& a, const Picture& b, const std::string& path) {
  std::vector<png_byte> out(a.rgba.size());
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      int d = 0;
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a.at(x, y, c) - b.at(x, y, c)));
      const int grey = (a.at(x, y, 0) + a.at(x, y, 1) + a.at(x, y, 2)) / 12;
      png_byte* p = &out[(static_cast<std::size_t>(y) * a.width + x) * 4];
      p[0] = static_cast<png_byte>(std::min(255, grey + 4 * d));
      p[1] = p[2] = static_cast<png_byte>(grey);
      p[3] = 255;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(a.width);
  image.height = static_cast<png_uint_32>(a.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, out.data(), 0, nullptr) != 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: orvanto-png-compare A.png B.png [--regions FILE] [--tile N] [--worst N] [--blur R] [--diff OUT.png]\n"
               "                           [--fail-mean X] [--fail-ink R] [--fail-moved P]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string path_a = argv[1], path_b = argv[2];
  std::string regions_path, diff_path;
  int tile = 32;
  int blur = 2;
  std::size_t worst = 8;
  double fail_mean = -1.0, fail_ink = -1.0, fail_moved = -1.0;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (option == "--regions") {
      regions_path = value;
    } else if (option == "--diff") {
      diff_path = value;
    } else if (option == "--blur") {
      blur = std::max(0, std::atoi(value));
    } else if (option == "--tile") {
      tile = std::max(1, std::atoi(value));
    } else if (option == "--worst") {
      worst = static_cast<std::size_t>(std::max(0, std::atoi(value)));
    } else if (option == "--fail-mean") {
      fail_mean = std::atof(value);
    } else if (option == "--fail-ink") {
      fail_ink = std::atof(value);
    } else if (option == "--fail-moved") {
      fail_moved = std::atof(value);
    } else {
      return Usage();
    }
  }
  Picture a, b;
  if (!Read(path_a, a)) return std::fprintf(stderr, "orvanto-png-compare: cannot read %s\n", path_a.c_str()), 2;
  if (!Read(path_b, b)) return std::fprintf(stderr, "orvanto-png-compare: cannot read %s\n", path_b.c_str()), 2;
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "orvanto-png-compare: sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width,
                 b.height);
    return 2;
  }

  // Per channel: mean and largest difference, and where the largest is first.
  const char* const channels = "RGBA";
  double sums[4] = {};
  int largest[4] = {}, where_x[4] = {}, where_y[4] = {};
  long differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      bool any = false;
      for (int c = 0; c < 4; ++c) {
        const int d = std::abs(a.at(x, y, c) - b.at(x, y, c));
        sums[c] += d;
        any = any || d > 0;
        if (d > largest[c]) largest[c] = d, where_x[c] = x, where_y[c] = y;
      }
      if (any) ++differing;
    }
  }
  const double pixels = static_cast<double>(a.width) * a.height;
  std::printf("%dx%d pixels, %.2f%% of them differ\n", a.width, a.height, 100.0 * differing / pixels);
  double colour_mean = 0.0;
  for (int c = 0; c < 4; ++c) {
    std::printf("  %c: mean %.3f, largest %d (first at %d,%d)\n", channels[c], sums[c] / pixels, largest[c],
                where_x[c], where_y[c]);
    if (c < 3) colour_mean += sums[c] / pixels / 3.0;
  }
  std::printf("mean over the colour channels: %.3f\n", colour_mean);
  Blur(a, blur);
  Blur(b, blur);
  Region whole;
  whole.right = a.width, whole.bottom = a.height;
  Measure(a, b, whole);
  std::printf("after a %dx%d box blur: mean %.3f, largest %.1f\n", 2 * blur + 1, 2 * blur + 1, whole.blurred_mean,
              whole.blurred_largest);

  std::vector<Region> tiles;
  for (int y = 0; y < a.height; y += tile) {
    for (int x = 0; x < a.width; x += tile) {
      Region r;
      r.left = x, r.top = y, r.right = x + tile, r.bottom = y + tile;
      r.name = "tile " + std::to_string(x) + "," + std::to_string(y);
      Measure(a, b, r);
      tiles.push_back(r);
    }
  }
  PrintWorst("worst " + std::to_string(tile) + "-pixel tiles", tiles, worst, ByMean);

  int status = 0;
  if (!regions_path.empty()) {
    std::vector<Region> regions;
    if (!ReadRegions(regions_path, regions)) {
      return std::fprintf(stderr, "orvanto-png-compare: cannot read %s\n", regions_path.c_str()), 2;
    }
    for (Region& r : regions) Measure(a, b, r);
    PrintWorst("worst regions by mean difference", regions, worst, ByMean);
    PrintWorst("worst regions by ink (the smaller mass over the larger)", regions, worst,
               [](const Region& x, const Region& y) { return x.ink_ratio < y.ink_ratio; });
    PrintWorst("worst regions by how far the ink moved", regions, worst,
               [](const Region& x, const Region& y) { return x.ink_shift > y.ink_shift; });
    for (const Region& r : regions) {
      if (fail_ink >= 0.0 && r.ink_ratio < fail_ink) {
        std::printf("FAIL: %s: one picture has %.2f of the other's ink (at least %.2f)\n", r.name.c_str(),
                    r.ink_ratio, fail_ink);
        status = 1;
      }
      if (fail_moved >= 0.0 && r.ink_shift > fail_moved) {
        std::printf("FAIL: %s: the ink moved by %.1f pixels (at most %.1f)\n", r.name.c_str(), r.ink_shift,
                    fail_moved);
        status = 1;
      }
    }
  }
  if (fail_mean >= 0.0 && whole.blurred_mean > fail_mean) {
    std::printf("FAIL: the pictures differ by %.3f on average after the blur (at most %.3f)\n", whole.blurred_mean,
                fail_mean);
    status = 1;
  }
  if (!diff_path.empty()) {
    if (!WriteDifference(a, b, diff_path)) {
      return std::fprintf(stderr, "orvanto-png-compare: cannot write %s\n", diff_path.c_str()), 2;
    }
    std::printf("wrote: %s\n", diff_path.c_str());
  }
  return status;
}
