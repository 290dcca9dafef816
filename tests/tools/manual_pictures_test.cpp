// The manual's pictures of the module itself are kept as files; a changed
// editor or sender layout must not leave them stale. Rendered afresh, they
// must match the kept ones (the chart's fine detail may move a little with
// how the worker and the ticks interleave; a moved or changed widget not).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int width = 0, height = 0;
  std::vector<png_byte> pixels;
};

Rgb Read(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgb out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return Rgb{};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

TEST(ManualPictures, KeptPicturesMatchAFreshRendering) {
  const fs::path fresh = fs::path(HALVEX_TEST_OUTPUT_DIR) / "manual-pictures";
  fs::remove_all(fresh);
  const std::string command = std::string("'") + ORVANTO_MANUAL_PICTURES + "' '" + fresh.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  struct Case {
    const char* name;
    int width, height;
    double largest_changed_share;  // of pixels off by more than 48 levels
  };
  const Case cases[] = {{"01-editor.png", 800, 492, 0.005},
                        {"12-editor-hover.png", 800, 492, 0.005},
                        {"02-sender.png", 346, 160, 0.0},
                        {"09-sender-idle.png", 346, 160, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rgb kept = Read(fs::path(ORVANTO_MANUAL_IMAGES) / c.name);
    const Rgb now = Read(fresh / c.name);
    ASSERT_EQ(kept.width, c.width);
    ASSERT_EQ(kept.height, c.height);
    ASSERT_EQ(now.width, c.width);
    ASSERT_EQ(now.height, c.height);
    std::size_t changed = 0;
    double total = 0;
    for (std::size_t i = 0; i < kept.pixels.size(); i += 3) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) {
        const int d = std::abs(kept.pixels[i + k] - now.pixels[i + k]);
        worst = std::max(worst, d);
        total += d;
      }
      if (worst > 48) ++changed;
    }
    const double pixels = static_cast<double>(c.width) * c.height;
    EXPECT_LE(changed / pixels, c.largest_changed_share) << "rerun tools/orvanto-manual-pictures into resources/manual/images";
    EXPECT_LE(total / (3 * pixels), 1.0);
  }
}

}  // namespace
