// orvanto-manual-pictures: renders the manual's pictures of the module itself,
// as 8-bit RGB PNG files:
//   01-editor.png        the editor as the built-in six tracks leave it
//   12-editor-hover.png  the same with the mouse over track 0's column
//   02-sender.png        the sender's window, sending track 3
//   09-sender-idle.png   the sender's window with no module to receive
// The editor comes from the built module through its exports (createView on
// an off-screen frame, ticked every 50 ms of rendered audio); the sender's
// window is its layout applied to our widgets.
//
//   orvanto-manual-pictures [--module BUNDLE] <folder>
#include <picojson.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "halvex/vst/gui/editor_style.h"
#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"
#include "halvex/vst/gui/resource_cache.h"
#include "host_audio.h"
#include "host_editor.h"
#include "host_session.h"
#include "vstgui/cframe.h"
#include "vstgui/gdiplusglobals.h"

namespace fs = std::filesystem;
using namespace orvanto::host;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr double kSeconds = 8.0;
constexpr double kTimerSeconds = 0.05;

bool Fail(const std::string& text) {
  std::fprintf(stderr, "orvanto-manual-pictures: %s\n", text.c_str());
  return false;
}

// Reads an 8-bit RGBA PNG and writes it again as 8-bit RGB (the pictures
// are opaque); libpng reports errors by longjmp, so nothing below setjmp
// keeps changing locals.
bool ReadRgba(const std::string& path, png_image& image, std::vector<png_byte>& pixels) {
  image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

bool ToRgb(const std::string& from, const std::string& to) {
  png_image image;
  std::vector<png_byte> pixels;
  if (!ReadRgba(from, image, pixels)) return Fail("cannot read " + from);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, to.c_str(), 0, pixels.data(), 0, nullptr)) return Fail("cannot write " + to);
  fs::remove(from);
  return true;
}

picojson::value Parse(const std::string& text) {
  picojson::value value;
  picojson::parse(value, text);
  return value;
}

// The editor after the built-in tracks, optionally with the mouse at a point.
bool EditorPicture(const std::string& module, const std::string& path, const picojson::value* mouse_rect) {
  std::string error;
  std::unique_ptr<Session> session = Session::Load(module, error);
  if (!session) return Fail(error);
  OffscreenEditor editor;
  if (!editor.Open(session->controller())) return Fail("the module opened no editor");
  if (mouse_rect != nullptr) {
    const picojson::array& r = mouse_rect->get<picojson::array>();
    editor.editor->moveMouse(0.5 * (r[0].get<double>() + r[2].get<double>()),
                             0.5 * (r[1].get<double>() + r[3].get<double>()));
  }
  const std::vector<Track> tracks = DefaultTracks(kRate, kSeconds);
  RenderResult result;
  const std::vector<BlockHook> hooks = {EveryInterval(kTimerSeconds, [&editor] { editor.editor->fireTimer(); })};
  if (!Render(session->plug(), tracks, kRate, kBlock, {}, hooks, result, error)) return Fail(error);
  const std::string raw = path + ".rgba.png";
  if (!editor.SaveAndClose(raw)) return Fail("cannot save the editor's picture");
  session->Finish();
  return ToRgb(raw, path);
}

// The sender's window: its layout (and then a state of our choosing) applied
// to one widget per entry, the kind told by the entry's properties.
bool SenderPicture(const std::string& path, const std::string& state, int track) {
  const halvex::vst::EmbeddedFiles* files = halvex::vst::GetResourceFiles();
  const std::string layout = files->getText("sender_style.json");
  if (layout.empty()) return Fail("no sender layout in the module's resources");
  const picojson::value doc = Parse(layout);
  halvex::vst::ResourceCache resources(files);
  VSTGUI::CFrame frame(VSTGUI::CRect(0, 0, 346, 160), nullptr);
  halvex::vst::ViewMap views;
  for (const auto& [name, entry] : doc.get<picojson::object>()) {
    VSTGUI::CView* view = nullptr;
    if (entry.contains("center")) {
      view = new halvex::vst::MyKnob(VSTGUI::CPoint(0, 0), nullptr, 0, &resources, 31);
    } else if (entry.contains("path")) {
      view = new halvex::vst::HXLine(VSTGUI::CPoint(0, 0));
    } else if (entry.contains("font_name") || entry.contains("text") || entry.contains("position")) {
      view = new halvex::vst::HXText(VSTGUI::CPoint(0, 0), &resources);
    } else {
      view = new halvex::vst::HXRect();
    }
    frame.addView(view);
    views[name] = view;
  }
  halvex::vst::ApplyStyleSheet(layout, views, "");
  halvex::vst::ApplyStyleSheet(state, views, "");
  if (auto* knob = dynamic_cast<halvex::vst::MyKnob*>(views["track_knob"])) knob->setValue(track / 31.0f);
  const std::string raw = path + ".rgba.png";
  if (!frame.saveAsPng(raw)) return Fail("cannot save the sender's picture");
  return ToRgb(raw, path);
}

// The sender sending track 3 at a healthy level, linked to the module.
std::string SendingState() {
  std::string state = R"({"track_value_label": {"text": "3"},
    "link_value_label": {"text": "Orvanto Demo", "color": [200, 200, 255, 255]},
    "link_rect": {"begin_color": [255, 120, 230, 150]})";
  const int lit[2] = {14, 12};
  for (int ch = 0; ch < 2; ++ch) {
    for (int s = 0; s < lit[ch]; ++s) {
      const char* colour = s < 12 ? "[255, 110, 220, 140]" : s < 16 ? "[255, 230, 220, 110]" : "[255, 240, 110, 100]";
      state += ", \"level_rect" + std::to_string(ch) + "_" + std::to_string(s) + "\": {\"begin_color\": " + colour +
               ", \"end_color\": " + colour + "}";
    }
  }
  return state + "}";
}

std::string IdleState() {
  return R"({"track_value_label": {"text": "0"},
    "link_value_label": {"text": "no module", "color": [128, 255, 255, 255]}})";
}

}  // namespace

int main(int argc, char** argv) {
  std::string module;
#ifdef ORVANTO_DEFAULT_BUNDLE
  module = ORVANTO_DEFAULT_BUNDLE;
#endif
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--module" && i + 1 < argc) {
      module = argv[++i];
    } else if (folder.empty() && arg.rfind("--", 0) != 0) {
      folder = arg;
    } else {
      std::fprintf(stderr, "usage: %s [--module BUNDLE] <folder>\n", argv[0]);
      return 2;
    }
  }
  if (folder.empty() || module.empty()) {
    std::fprintf(stderr, "usage: %s [--module BUNDLE] <folder>\n", argv[0]);
    return 2;
  }
  fs::create_directories(folder);
  VSTGUI::GDIPlusGlobals::enter();
  const picojson::value style = Parse(halvex::vst::GetResourceFiles()->getText("style.json"));
  const picojson::value& hit_area = style.get("track_mouse_rect0").get("size");
  const bool ok = EditorPicture(module, folder + "/01-editor.png", nullptr) &&
                  EditorPicture(module, folder + "/12-editor-hover.png", &hit_area) &&
                  SenderPicture(folder + "/02-sender.png", SendingState(), 3) &&
                  SenderPicture(folder + "/09-sender-idle.png", IdleState(), 0);
  VSTGUI::GDIPlusGlobals::exit();
  return ok ? 0 : 1;
}
