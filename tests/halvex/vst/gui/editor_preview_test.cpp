// A small editor built from the widgets and a style sheet, opened, rendered
// whole and written as a PNG into the test output folder for people to look
// at (editor_preview.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gdiplus_api.h"

#include "editor_test_support.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"

using namespace editor_test;
using namespace halvex::vst;

namespace {

const char* const kPreviewStyle = R"({
  "background": {"size": [0, 0, 800, 492], "begin_color": [255, 60, 60, 60]},
  "bar": {"size": [40, 300, 240, 320], "begin_color": [255, 89, 219, 223], "end_color": [255, 30, 90, 100]},
  "title": {"position": [40, 40], "text": "Preview", "font_size": 20, "color": [255, 255, 255, 255],
            "alignment": "near", "line_alignment": "near"},
  "spaced": {"position": [400, 120], "text": "SPACED", "letter_spacing": 14, "color": [255, 220, 220, 220]},
  "frame_line": {"path": [{"type": "bezier", "points": [[620, -1], [650, -1], [650, 24], [680, 24]]},
                          {"type": "line", "points": [[680, 24], [800, 24]]}],
                 "color": [255, 200, 200, 200], "line_width": 2},
  "intensity": {"center": [600, 300], "view_radius": 50, "mouseable_radius": 50,
                "position_blur_range": 10, "position_blur_scale": 3},
  "ghost": {"size": [0, 0, 1, 1]}
})";

}  // namespace

TEST(EditorPreview, RendersAStyledEditorAndSavesIt) {
  std::vector<std::string> log;
  auto* controller = new TestController(&log);
  auto* editor = new TestEditor(controller, &log);
  editor->files_override = GetResourceFiles();
  editor->default_style = kPreviewStyle;
  editor->make_views = [](TestEditor& e) {
    e.addNamedView("background", new HXRect);
    e.addNamedView("bar", new HXRect);
    e.addNamedView("title", new HXText(VSTGUI::CPoint(0, 0), e.resources()));
    e.addNamedView("spaced", new HXText(VSTGUI::CPoint(0, 0), e.resources()));
    e.addNamedView("frame_line", new HXLine(VSTGUI::CPoint(0, 0)));
    e.addNamedView("intensity", new MyKnob(VSTGUI::CPoint(0, 0), &e, 1, e.resources(), 0));
  };
  int window = 0;
  ASSERT_TRUE(editor->open(&window));
  // The knob follows the pushed value of its tag through the editor.
  auto* knob = dynamic_cast<MyKnob*>(editor->views().at("intensity"));
  ASSERT_NE(knob, nullptr);
  knob->setValue(0.7f);

  Gdiplus::Bitmap* picture = editor->frame()->render();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 800u);
  EXPECT_EQ(picture->GetHeight(), 492u);
  Gdiplus::Color top;
  picture->GetPixel(20, 2, &top);
  EXPECT_NEAR(top.GetR(), 60, 2);
  EXPECT_EQ(top.GetA(), 255);
  Gdiplus::Color bar;
  picture->GetPixel(140, 301, &bar);
  EXPECT_GT(bar.GetG(), 180);
  EXPECT_LT(bar.GetR(), 120);

  const char* output = std::getenv("HALVEX_TEST_OUTPUT");
  const std::string folder = output != nullptr ? output : ".";
  std::error_code ignored;  // (a folder that cannot be made fails the write that follows)
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder + "/editor_preview.png";
  std::remove(path.c_str());
  EXPECT_TRUE(editor->frame()->saveAsPng(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (file != nullptr) std::fclose(file);

  editor->close();
  editor->release();
  controller->release();
}
