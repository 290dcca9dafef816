// The module's own texts for the factory: each decoded anew from its hidden
// 64-word array on every call.
#pragma once

#include <string>

namespace orvanto {

std::string FactoryVendorText();
std::string FactoryUrlText();
std::string FactoryEmailText();
std::string ProcessorSubCategories();
std::string PluginVersionText();
std::string SdkVersionText();
// The VST 3 categories hosts select classes by.
std::string AudioEffectCategory();
std::string ControllerCategory();

}  // namespace orvanto
