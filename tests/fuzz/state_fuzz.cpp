// The state streams a host hands back: the processor's setState, the
// controller's setComponentState and setState, on bytes from anywhere. Whatever
// they accept or refuse, both must still save their state afterwards.
#include <cstdlib>

#include "fuzz_module.h"

using namespace Steinberg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto plug = halvex::fuzz::FuzzModule::Get().NewInstance();
  MemoryStream component_state(data, size);
  plug->component()->setState(&component_state);
  MemoryStream for_controller(data, size);
  plug->controller()->setComponentState(&for_controller);
  MemoryStream controller_state(data, size);
  plug->controller()->setState(&controller_state);
  MemoryStream saved_component;
  MemoryStream saved_controller;
  if (plug->component()->getState(&saved_component) != kResultOk) std::abort();
  if (plug->controller()->getState(&saved_controller) != kResultOk) std::abort();
  return 0;
}
