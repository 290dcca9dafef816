// The module's class identifiers and VST 2 id. Hosts store them in projects,
// so the expected values are fixed here; they come from sha256sum of
// name + "@halvex.classid.1" (the hidden class-identifier text) + suffix.
#include "processor/class_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const char* bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string Text(const Steinberg::FUID& id) {
  Steinberg::FUID::String text;
  id.toString(text);
  return text;
}

TEST(ClassIds, TextsAndNames) {
  EXPECT_EQ(orvanto::PluginName(), "OrvantoDemo");
  EXPECT_EQ(orvanto::ControllerClassName(), "OrvantoDemoController");
  EXPECT_EQ(orvanto::ClassIdText(), "@halvex.classid.1");
}

TEST(ClassIds, ProcessorAndControllerIdentifiers) {
  // sha256sum("OrvantoDemo@halvex.classid.1") = b62ba0ef 63aa3460 b9176255 433bee61 ...
  const Steinberg::FUID processor = orvanto::ProcessorClassId();
  EXPECT_EQ(Text(processor), "EFA02BB66034AA63556217B961EE3B43");
  // sha256sum("OrvantoDemoController@halvex.classid.1") = b5482bc1 6cea1024 73e44b26 9d728842 ...
  const Steinberg::FUID controller = orvanto::ControllerClassId();
  EXPECT_EQ(Text(controller), "C12B48B52410EA6C264BE4734288729D");
#if COM_COMPATIBLE
  // d0 d1 d2 d3, d6 d7 d4 d5, d11 d10 d9 d8, d15 d14 d13 d12.
  EXPECT_EQ(Hex(processor.toTUID()), "b62ba0ef346063aa556217b961ee3b43");
  EXPECT_EQ(Hex(controller.toTUID()), "b5482bc110246cea264be4734288729d");
#else
  EXPECT_EQ(Hex(processor.toTUID()), "efa02bb66034aa63556217b961ee3b43");
  EXPECT_EQ(Hex(controller.toTUID()), "c12b48b52410ea6c264be4734288729d");
#endif
  EXPECT_NE(processor, controller);
  EXPECT_EQ(orvanto::ProcessorClassId(), processor);  // derived anew, the same every time
}

TEST(ClassIds, Vst2IdFromSignedBytes) {
  struct Case {
    std::uint8_t b[4];
    std::int32_t id;
  };
  const Case cases[] = {
      {{0x01, 0x02, 0x03, 0x04}, 67305985},
      {{0x80, 0x00, 0x00, 0x00}, -128},
      {{0x00, 0x80, 0x00, 0x00}, -32768},
      {{0xFF, 0xFF, 0xFF, 0xFF}, -16843009},
      {{0x81, 0x82, 0x83, 0x84}, -2088599167},
      {{0x00, 0x00, 0x00, 0x80}, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(orvanto::Vst2IdFromBytes(c.b[0], c.b[1], c.b[2], c.b[3]), c.id);
  // sha256sum("OrvantoDemo@halvex.classid.1vst2") begins f55358cb: the first
  // byte counts as -11, so the id is 256 below the plain word 0xCB5853F5.
  EXPECT_EQ(orvanto::Vst2UniqueId(), -883404043);
}

}  // namespace
