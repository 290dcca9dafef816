#include "entry/module_texts.h"

#include "halvex/hidden.h"

namespace orvanto {
namespace {

template <std::size_t M>
std::string Decode(const halvex::HiddenText<M>& text) {
  return halvex::DecodeString(text.begin(), text.end());
}

}  // namespace

std::string FactoryVendorText() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("Orvanto Audio");
  return Decode(text);
}

std::string FactoryUrlText() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("https://orvanto.example/");
  return Decode(text);
}

std::string FactoryEmailText() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("mailto:support@orvanto.example");
  return Decode(text);
}

std::string ProcessorSubCategories() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("Fx|Mastering");
  return Decode(text);
}

std::string PluginVersionText() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("1.0.0");
  return Decode(text);
}

std::string SdkVersionText() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("VST 3.7.14");
  return Decode(text);
}

std::string AudioEffectCategory() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("Audio Module Class");
  return Decode(text);
}

std::string ControllerCategory() {
  static constexpr auto text = halvex::EncodeHiddenPadded<64>("Component Controller Class");
  return Decode(text);
}

}  // namespace orvanto
