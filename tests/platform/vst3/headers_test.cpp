// Compiled with every public header of the layer (see CMakeLists.txt); checks
// that no two interfaces share an identifier.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vst3/ibstream.h"
#include "vst3/ipluginbase.h"
#include "vst3/ivstaudioprocessor.h"
#include "vst3/ivstcomponent.h"

using namespace Steinberg;

TEST(Vst3Headers, InterfaceIdentifiersAreDistinct) {
  const FUID ids[] = {FUnknown::iid,        IPluginBase::iid,          IPluginFactory::iid,
                      IPluginFactory2::iid, IPluginFactory3::iid,      IBStream::iid,
                      ISizeableStream::iid, Vst::IComponent::iid,      Vst::IAudioProcessor::iid,
                      Vst::IEventList::iid, Vst::IParameterChanges::iid, Vst::IParamValueQueue::iid,
                      Vst::IAudioPresentationLatency::iid, Vst::IProcessContextRequirements::iid};
  std::set<std::string> seen;
  for (const FUID& id : ids) EXPECT_TRUE(seen.insert(std::string(id.data, 16)).second);
}
