// orvanto-editor-picture: the editor drawn off screen from a fixed state, the
// same on every build, so that the Linux build (our GDI+ on cairo) and the
// Windows build (the system's GDI+) can be compared picture to picture.
//   orvanto-editor-picture [--frames N] <out.png> [<regions.txt>]
// The state: fixed parameter values, the mouse over track 2's column and 24
// (or N) synthetic analysis frames (six tracks with their own spectra)
// processed on this thread, with a tick of the editor's timer after each. The regions file
// lists every widget's rectangle in frame pixels, "name left top right bottom"
// a line, for the comparison tool.
#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "controller/controller.h"
#include "editor/editor.h"
#include "editor/widget_names.h"
#include "halvex/vst/gui/embedded_files.h"
#include "model/analysis_frame.h"
#include "model/parameters.h"
#include "vst3/hosting/hosting.h"
#include "vst3/ivsteditcontroller.h"
#include "vstgui/cview.h"
#include "vstgui/gdiplusglobals.h"

namespace {

constexpr int kDefaultFrames = 24;
constexpr int kSampleRate = 48000;
constexpr int kBlockLength = 1024;
constexpr int kBands = 40;
constexpr int kHoveredTrack = 2;
constexpr int kSwitchedOffTrack = 7;

constexpr float kIntensity = 0.5f;
constexpr float kCompensation = 1.0f / 3.0f;
constexpr float kSpeed = 0.25f;
constexpr float kOutputMode = 1.0f / 3.0f;  // the chart shows the processed levels

// Energies are read per one ERB at 1 kHz, so a level in dB over a band of
// some width is this plane value.
constexpr double kReferenceBandwidth = 132.63902308707765;

int Fail(const std::string& text) {
  std::fprintf(stderr, "orvanto-editor-picture: %s\n", text.c_str());
  return 1;
}

struct TrackShape {
  double centre_hz;
  double peak_db;
  double width_octaves;
};

// A kick, a bass, a voice, a guitar, hats and a pad.
constexpr TrackShape kShapes[] = {{60, -8, 0.9}, {130, -12, 1.0}, {1000, -14, 1.6},
                                  {1800, -18, 1.3}, {9000, -22, 1.2}, {500, -34, 3.5}};
constexpr int kVoices = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));

double LevelDb(int track, double hz, int frame) {
  const TrackShape& s = kShapes[track];
  const double octaves = std::log2(hz / s.centre_hz) / s.width_octaves;
  const double swing = 4.0 * std::sin(0.45 * frame + 1.3 * track);
  return std::max(s.peak_db + swing - 12.0 * octaves * octaves, -90.0);
}

void FillFrame(orvanto::AnalysisFrame& a, int index) {
  std::memset(&a, 0, sizeof a);
  a.track_count = orvanto::AnalysisFrame::kTracks;
  a.channel_count = 2;
  a.sample_rate = kSampleRate;
  a.block_length = kBlockLength;
  a.band_count = kBands;
  a.compensation = orvanto::QuantizeStep4(kCompensation);
  a.speed = orvanto::SpeedFromNormalized(kSpeed);
  a.output_mode = a.spectrum_select = orvanto::QuantizeStep4(kOutputMode);
  a.floor_db = -96.0f;
  for (int i = 0; i <= kBands; ++i) a.band_edges[i] = static_cast<float>(25.0 * std::pow(800.0, double(i) / kBands));
  for (int b = 0; b < kBands; ++b) {
    const double lo = a.band_edges[b], hi = a.band_edges[b + 1];
    const double centre = std::sqrt(lo * hi);
    double in[kVoices];
    int loudest = 0;
    for (int t = 0; t < kVoices; ++t) {
      in[t] = std::pow(10.0, LevelDb(t, centre, index) / 10.0) * (hi - lo) / kReferenceBandwidth;
      if (in[t] > in[loudest]) loudest = t;
    }
    for (int t = 0; t < kVoices; ++t) {
      const double out = in[t] * (t == loudest ? 1.4 : 0.6);
      a.input_energy[t][b] = static_cast<float>(in[t]);
      a.output_energy[t][b] = static_cast<float>(out);
      a.change_energy[t][b] = static_cast<float>(std::pow(std::sqrt(out) - std::sqrt(in[t]), 2.0));
      a.masked_energy[t][b] = t == loudest ? 0.0f : static_cast<float>(out);
    }
  }
}

bool WriteRegions(orvanto::Editor& editor, const std::string& path) {
  const halvex::vst::EmbeddedFiles* files = editor.getResourceFiles();
  picojson::value layout;
  if (files == nullptr || !picojson::parse(layout, files->getText(orvanto::names::LayoutEntry())).empty() ||
      !layout.is<picojson::object>()) {
    return false;
  }
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  for (const auto& entry : layout.get<picojson::object>()) {
    const VSTGUI::CView* view = editor.findView(entry.first);
    if (view == nullptr) continue;
    const VSTGUI::CRect& r = view->getViewSize();
    std::fprintf(out, "%s %g %g %g %g\n", entry.first.c_str(), r.left, r.top, r.right, r.bottom);
  }
  return std::fclose(out) == 0;
}

struct GdiplusSession {
  GdiplusSession() { VSTGUI::GDIPlusGlobals::enter(); }
  ~GdiplusSession() { VSTGUI::GDIPlusGlobals::exit(); }
};

int Run(const std::string& png_path, const std::string& regions_path, int frames) {
  using namespace Steinberg;
  // Frames are processed here, one by one, so that nothing hangs on a thread.
  orvanto::ChartState::Options options;
  options.start_worker = false;
  auto* controller = new orvanto::Controller(options);
  auto* host = new Vst::HostApplication;
  int status = 0;
  if (controller->initialize(host) != kResultOk) status = Fail("the controller did not initialise");
  IPlugView* view = nullptr;
  if (status == 0) {
    controller->setParamNormalized(orvanto::kIntensity, kIntensity);
    controller->setParamNormalized(orvanto::kCompensation, kCompensation);
    controller->setParamNormalized(orvanto::kSpeed, kSpeed);
    controller->setParamNormalized(orvanto::kOutputMode, kOutputMode);
    controller->setParamNormalized(orvanto::kTrackSwitch0 + kSwitchedOffTrack, 0.0);
    view = controller->createView(Vst::ViewType::kEditor);
  }
  auto* editor = dynamic_cast<orvanto::Editor*>(view);
  int window = 0;
  if (status == 0 && (editor == nullptr || editor->attachOffscreen(&window) != kResultOk)) {
    status = Fail("the editor did not open off screen");
  }
  if (status == 0) {
    if (const VSTGUI::CView* area =
            editor->findView(orvanto::names::IndexedName(orvanto::names::TrackMouseRect(), kHoveredTrack))) {
      const VSTGUI::CRect& r = area->getViewSize();
      editor->moveMouse(0.5 * (r.left + r.right), 0.5 * (r.top + r.bottom));
    }
    auto frame = std::make_unique<orvanto::AnalysisFrame>();
    for (int i = 0; i < frames; ++i) {
      FillFrame(*frame, i);
      controller->chartState().pushFrames(frame.get(), frame.get() + 1);
      while (controller->chartState().processNextFrame()) {
      }
      editor->fireTimer();
    }
    if (!editor->savePicture(png_path.c_str())) status = Fail("cannot write " + png_path);
    if (status == 0 && !regions_path.empty() && !WriteRegions(*editor, regions_path)) {
      status = Fail("cannot write " + regions_path);
    }
  }
  if (view != nullptr) {
    view->removed();
    view->release();
  }
  controller->terminate();
  controller->release();
  host->release();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = kDefaultFrames;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--frames") {
    frames = std::atoi(argv[2]);
    first = 3;
  }
  const int paths = argc - first;
  if (paths < 1 || paths > 2 || frames < 0) {
    std::fprintf(stderr, "usage: orvanto-editor-picture [--frames N] <out.png> [<regions.txt>]\n");
    return 2;
  }
  GdiplusSession gdiplus;
  return Run(argv[first], paths == 2 ? argv[first + 1] : "", frames);
}
