// The factory's create functions. Nothing thrown while making an object
// leaves the module: the host gets no object instead.
#include "controller/controller.h"
#include "processor/class_ids.h"
#include "processor/processor.h"

namespace orvanto {

Steinberg::FUnknown* Processor::createInstance(void* /*context*/) {
  Processor* processor = nullptr;
  try {
    processor = new Processor();
    processor->setControllerClass(ControllerClassId());
  } catch (...) {
    delete processor;
    return nullptr;
  }
  return static_cast<Steinberg::Vst::IAudioProcessor*>(processor);
}

Steinberg::FUnknown* Controller::createInstance(void* /*context*/) {
  try {
    return static_cast<Steinberg::Vst::IEditController*>(new Controller());
  } catch (...) {
    return nullptr;
  }
}

Steinberg::FUnknown* CreateProcessorInstance(void* context) { return Processor::createInstance(context); }
Steinberg::FUnknown* CreateControllerInstance(void* context) { return Controller::createInstance(context); }

}  // namespace orvanto
