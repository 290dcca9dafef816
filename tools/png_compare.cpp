// orvanto-png-compare: how far two pictures of the same size differ, and where.
//   orvanto-png-compare A.png B.png [--regions FILE] [--tile N] [--worst N]
//                       [--diff OUT.png] [--fail-mean X] [--fail-region X]
// Prints the mean and largest difference of each channel (0 to 255, RGBA),
// then the worst tiles of an N by N grid (32 unless told) and, given a
// regions file ("name left top right bottom" a line, as
// orvanto-editor-picture writes it), the worst regions, each by its mean
// difference over its pixels and colour channels. --diff writes a picture of
// the differences: A faded to grey, each pixel's largest channel difference
// laid over it in red, four times as strong. Exits 1 when the whole mean
// exceeds --fail-mean or one region's mean exceeds --fail-region, 2 when a
// picture cannot be read or the sizes differ.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<png_byte> rgba;
  int at(int x, int y, int c) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]; }
};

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
  long strong = 0;  // pixels with a colour channel off by more than 32
};

// Sums over a region of the per-pixel differences of the colour channels.
void Measure(const Picture& a, const Picture& b, Region& r) {
  r.left = std::clamp(r.left, 0, a.width);
  r.right = std::clamp(r.right, r.left, a.width);
  r.top = std::clamp(r.top, 0, a.height);
  r.bottom = std::clamp(r.bottom, r.top, a.height);
  double sum = 0.0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      int pixel = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(a.at(x, y, c) - b.at(x, y, c));
        sum += d;
        pixel = std::max(pixel, d);
      }
      r.largest = std::max(r.largest, pixel);
      if (pixel > 32) ++r.strong;
    }
  }
  const long count = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  r.mean = count > 0 ? sum / (3.0 * count) : 0.0;
}

void PrintWorst(const char* title, std::vector<Region> regions, std::size_t worst) {
  std::sort(regions.begin(), regions.end(), [](const Region& x, const Region& y) { return x.mean > y.mean; });
  std::printf("%s (mean, largest, pixels off by more than 32):\n", title);
  for (std::size_t i = 0; i < std::min(worst, regions.size()); ++i) {
    const Region& r = regions[i];
    std::printf("  %-40s [%d,%d %dx%d]  mean %6.2f  largest %3d  %ld\n", r.name.c_str(), r.left, r.top,
                r.right - r.left, r.bottom - r.top, r.mean, r.largest, r.strong);
  }
}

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
               "usage: orvanto-png-compare A.png B.png [--regions FILE] [--tile N] [--worst N] [--diff OUT.png]\n"
               "                           [--fail-mean X] [--fail-region X]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string path_a = argv[1], path_b = argv[2];
  std::string regions_path, diff_path;
  int tile = 32;
  std::size_t worst = 8;
  double fail_mean = -1.0, fail_region = -1.0;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (option == "--regions") {
      regions_path = value;
    } else if (option == "--diff") {
      diff_path = value;
    } else if (option == "--tile") {
      tile = std::max(1, std::atoi(value));
    } else if (option == "--worst") {
      worst = static_cast<std::size_t>(std::max(0, std::atoi(value)));
    } else if (option == "--fail-mean") {
      fail_mean = std::atof(value);
    } else if (option == "--fail-region") {
      fail_region = std::atof(value);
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
  PrintWorst(("worst " + std::to_string(tile) + "-pixel tiles").c_str(), tiles, worst);

  int status = 0;
  if (!regions_path.empty()) {
    std::vector<Region> regions;
    if (!ReadRegions(regions_path, regions)) {
      return std::fprintf(stderr, "orvanto-png-compare: cannot read %s\n", regions_path.c_str()), 2;
    }
    for (Region& r : regions) Measure(a, b, r);
    PrintWorst("worst regions", regions, worst);
    for (const Region& r : regions) {
      if (fail_region >= 0.0 && r.mean > fail_region) {
        std::printf("FAIL: %s differs by %.2f on average (at most %.2f)\n", r.name.c_str(), r.mean, fail_region);
        status = 1;
      }
    }
  }
  if (fail_mean >= 0.0 && colour_mean > fail_mean) {
    std::printf("FAIL: the pictures differ by %.3f on average (at most %.3f)\n", colour_mean, fail_mean);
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
