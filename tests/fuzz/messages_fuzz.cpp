// Messages between processor and controller as any peer could send them:
// "u0", "b0", "b1", "b2" or any other id, with attributes of any kind under
// the ids the two sides read, while the processor runs and queues frames.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_module.h"

using namespace Steinberg;

namespace {

struct Running {
  std::unique_ptr<Vst::PlugInstance> plug = halvex::fuzz::FuzzModule::Get().NewInstance();
  Vst::IConnectionPoint* processor = nullptr;
  Vst::IConnectionPoint* controller = nullptr;
  std::vector<float> silence = std::vector<float>(256);
  Running() {
    plug->activateBuses(true);
    plug->setup(48000, 256);
    plug->start();
    plug->component()->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&processor));
    plug->controller()->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controller));
  }
};

const char* const kIds[] = {"u0", "b0", "b1", "b2", "u1", ""};
const char* const kAttributes[] = {"uk0", "uk1", "uk2", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Running running;
  halvex::fuzz::FuzzInput in(data, size);
  while (!in.empty()) {
    if (in.pick(4) == 0) running.plug->process(256, nullptr, nullptr);  // queues a frame or two
    auto* message = new Vst::HostMessage();
    if (in.pick(8) != 0) message->setMessageID(kIds[in.pick(6)]);
    const int attributes = static_cast<int>(in.pick(4));
    for (int i = 0; i < attributes; ++i) {
      Vst::IAttributeList* list = message->getAttributes();
      const char* id = kAttributes[in.pick(4)];
      switch (in.pick(4)) {
        case 0: list->setInt(id, in.take<std::int64_t>()); break;
        case 1: list->setFloat(id, in.take<double>()); break;
        case 2: {
          const std::vector<std::uint8_t> bytes = in.bytes(40000);
          list->setBinary(id, bytes.data(), static_cast<uint32>(bytes.size()));
          break;
        }
        default: {
          std::u16string text;
          for (int n = static_cast<int>(in.pick(16)); n > 0; --n) text += static_cast<char16_t>(in.take<std::uint16_t>());
          list->setString(id, reinterpret_cast<const TChar*>(text.c_str()));
          break;
        }
      }
    }
    (in.pick(2) == 0 ? running.processor : running.controller)->notify(message);
    message->release();
  }
  return 0;
}
