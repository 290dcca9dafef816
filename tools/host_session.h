// One module loaded by the offline host and one instance of its processor
// with its controller, with every reference owned: whatever path leaves, the
// instance, the host objects, the factory and the module go in that order.
// Also the render loop that drives the instance over a whole multitrack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_audio.h"
#include "vst3/hosting/hosting.h"
#include "vst3/hosting/module_loader.h"
#include "vst3/hosting/plug_instance.h"

namespace orvanto::host {

// A reference that is released when it goes.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {}
  ~Ref() { reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Takes over a new reference, releasing the one held.
  void adopt(T* object) {
    reset();
    object_ = object;
  }
  // Releases now; the count the object answered (0 when it is gone).
  Steinberg::uint32 reset() {
    Steinberg::uint32 left = 0;
    if (object_ != nullptr) left = object_->release();
    object_ = nullptr;
    return left;
  }

 private:
  T* object_ = nullptr;
};

// What flows between processor and controller, counted and summed.
struct MessageCounts {
  long requests = 0;        // "b2"
  long frame_messages = 0;  // "u0"
  long frames = 0;
  long latency_notes = 0;   // "b1"
  // Band energies summed over tracks and frames, before and after the remix.
  int band_count = 0;
  std::vector<float> band_edges;
  std::vector<double> input_energy, output_energy;
};

class Session {
 public:
  // Loads the module and makes an instance of its audio processor class;
  // null with a reason on failure (everything made so far is released).
  static std::unique_ptr<Session> Load(const std::string& module_path, std::string& error);
  ~Session();

  Steinberg::Vst::PlugInstance& plug() { return *plug_; }
  Steinberg::Vst::IEditController& controller() { return *plug_->controller(); }
  const MessageCounts& counts() const { return counts_; }
  const std::string& binaryPath() const { return module_->binaryPath(); }
  const std::string& vendor() const { return vendor_; }
  const std::string& className() const { return class_name_; }
  int classCount() const { return class_count_; }

  struct Release {
    bool instance = false;       // both halves reached reference count 0
    Steinberg::uint32 host_left = 0;  // references the module kept to the host context
  };
  // Tears the instance down and lets the host context go; the session is
  // empty afterwards (only the module stays loaded until it is destroyed).
  Release Finish();

 private:
  Session() = default;

  // Declared in the order they are made; destroyed in the reverse.
  std::unique_ptr<Steinberg::LoadedModule> module_;
  Ref<Steinberg::IPluginFactory> factory_;
  Ref<Steinberg::Vst::HostApplication> host_;
  Steinberg::Vst::ComponentHandler handler_;
  MessageCounts counts_;
  std::unique_ptr<Steinberg::Vst::PlugInstance> plug_;
  std::string vendor_, class_name_;
  int class_count_ = 0;
};

// One parameter value a run sets before the audio starts.
struct Setting {
  Steinberg::Vst::ParamID tag = 0;
  double normalized = 0.0;
};

// Where the render is, handed to every block hook after each block.
struct BlockInfo {
  std::size_t done = 0;   // frames rendered, the pre-roll included
  std::size_t total = 0;  // frames the render takes
  int rate = 0;
};
using BlockHook = std::function<void(const BlockInfo&)>;

// Calls a function each time another interval of rendered audio is done, as
// a host's timer would during playback (the controller's frame requests).
BlockHook EveryInterval(double seconds, std::function<void()> tick);

struct RenderResult {
  // The module's output from the first frame of the tracks on: the tracks'
  // length plus the latency, so both its start and its tail are there.
  std::vector<float> left, right;
  Steinberg::uint32 latency = 0;
  int blocks = 0;
  double cpu_seconds = 0.0, wall_seconds = 0.0;
};

// Sets the instance up at the rate, plays silence for the latency (the
// settings go in with its first block, so they hold from the first frame of
// the tracks on), then the tracks, then silence for the latency again. The
// main input carries the plain sum, as a host would. Hooks run after every
// block in their order.
bool Render(Steinberg::Vst::PlugInstance& plug, const std::vector<Track>& tracks, int rate, int block,
            const std::vector<Setting>& settings, const std::vector<BlockHook>& hooks, RenderResult& result,
            std::string& error);

// The plain sum of the tracks, padded to the longest; non-finite samples
// count as silence, as they do in the module.
void MixTracks(const std::vector<Track>& tracks, std::vector<float>& left, std::vector<float>& right);

}  // namespace orvanto::host
