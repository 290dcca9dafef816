// Writes each fuzz target's first corpus from real data: the module's saved
// states and VST 2 chunk, an analysis frame it sent, the embedded style
// sheets and images, and zlib streams of the embedded files.
//
//   fuzz_make_seeds <folder>     (writes <folder>/<target>/seed-N)
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_module.h"
#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/on_editor_timer.h"

using namespace Steinberg;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

fs::path g_folder;

void Write(const std::string& target, const Bytes& bytes) {
  const fs::path folder = g_folder / target;
  fs::create_directories(folder);
  int n = 0;
  while (fs::exists(folder / ("seed-" + std::to_string(n)))) ++n;
  std::ofstream(folder / ("seed-" + std::to_string(n)), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
void Put(Bytes& out, T value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

Bytes g_frame;
void KeepFrame(void*, Vst::IMessage* message) {
  if (!g_frame.empty() || std::strcmp(message->getMessageID(), "u0") != 0) return;
  const void* data = nullptr;
  uint32 size = 0;
  if (message->getAttributes()->getBinary("uk0", data, size) == kResultOk && size > 0) {
    g_frame.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
  }
}

VstIntPtr Host(AEffect*, std::int32_t opcode, std::int32_t, VstIntPtr, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  g_folder = argv[1];
  for (const char* target : {"state", "messages", "audio", "track_blocks", "vst2", "style_sheet", "png", "zlib",
                             "chart_frames"}) {
    fs::create_directories(g_folder / target);
  }
  auto& module = halvex::fuzz::FuzzModule::Get();

  // States and a frame from a short run with a tone on two tracks.
  {
    auto plug = module.NewInstance();
    plug->setMessageObserver(&KeepFrame, nullptr);
    plug->activateBuses(true);
    plug->setup(48000, 256);
    plug->start();
    std::vector<float> tone(256), left(256), right(256);
    plug->setOutput(0, 0, left.data());
    plug->setOutput(0, 1, right.data());
    for (int ch = 0; ch < 2; ++ch) {
      plug->setInput(1, ch, tone.data());
      plug->setInput(2, ch, tone.data());
    }
    auto* timer = dynamic_cast<halvex::vst::IOnEditorTimer*>(plug->controller());
    for (int block = 0; block < 200 && g_frame.empty(); ++block) {
      for (int i = 0; i < 256; ++i) tone[i] = 0.3f * std::sin(0.05f * static_cast<float>(block * 256 + i));
      plug->process(256, nullptr, nullptr);
      if (timer != nullptr && block % 8 == 7) timer->onEditorTimer();
    }
    std::vector<uint8> component, controller;
    plug->saveState(component, controller);
    Write("state", component);
    Write("state", controller);
    Write("chart_frames", g_frame);
    Write("chart_frames", {});
    // messages: process, then "u0" with uk1 = 1 and uk0 = the frame; then "b2".
    Bytes u0 = {0, 1, 0, 2, 1, 0};
    Put<std::int64_t>(u0, 1);
    u0.insert(u0.end(), {0, 2});
    Put<std::uint16_t>(u0, static_cast<std::uint16_t>(g_frame.size()));
    u0.insert(u0.end(), g_frame.begin(), g_frame.end());
    u0.push_back(1);
    Write("messages", u0);
    Write("messages", {0, 1, 3, 0, 1, 1, 1, 0, 1, 2, 0});
    plug->teardown();
  }

  // VST 2: a chunk the record wrote, read back in a script.
  if (AEffect* effect = module.NewVst2Effect(&Host)) {
    effect->dispatcher(effect, vst2::effOpen, 0, 0, nullptr, 0);
    void* chunk = nullptr;
    const auto size = static_cast<std::size_t>(effect->dispatcher(effect, vst2::effGetChunk, 0, 0, &chunk, 0));
    Bytes script = {1};
    Put<std::uint16_t>(script, static_cast<std::uint16_t>(size));
    script.insert(script.end(), static_cast<const std::uint8_t*>(chunk), static_cast<const std::uint8_t*>(chunk) + size);
    script.insert(script.end(), {7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 64, 1});
    Write("vst2", script);
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0);
  }

  // Audio and track blocks: short scripts of every kind of step.
  Write("audio", {0x40, 0x01, 80, 81, 3, 2, 1, 0x10, 5, 0x40, 0, 200});
  Write("track_blocks", {1, 2, 3, 1, 0, 2, 0, 0, 64, 0, 0, 0, 80, 81});

  // The embedded files: the style sheets, the images, and every entry as a stream.
  for (const halvex::vst::EmbeddedFiles* table : {halvex::vst::GetResourceFiles(), halvex::vst::GetManualFiles()}) {
    for (const auto& [name, bytes] : table->files()) {
      const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
      const bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
      if (png && bytes.size() < 100000) Write("png", bytes);
      if (json) Write("style_sheet", bytes);
      if (bytes.size() < 100000) {
        uLongf length = compressBound(static_cast<uLong>(bytes.size()));
        Bytes stream(length);
        if (compress2(stream.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 9) == Z_OK) {
          stream.resize(length);
          Write("zlib", stream);
        }
      }
    }
  }
  return 0;
}
