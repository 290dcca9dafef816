#include "processor/class_ids.h"

#include "halvex/hidden.h"
#include "processor/sha256.h"

namespace orvanto {

std::string PluginName() { return "OrvantoDemo"; }

std::string ControllerClassName() { return PluginName() + "Controller"; }

std::string ClassIdText() {
  // Changing this text changes every identifier and breaks saved projects.
  static constexpr auto kText = halvex::EncodeHiddenPadded<64>("@halvex.classid.1");
  return halvex::DecodeString(kText);
}

namespace {

std::uint32_t LittleEndianWord(const Sha256::Digest& d, int first) {
  return std::uint32_t{d[first]} | (std::uint32_t{d[first + 1]} << 8) |
         (std::uint32_t{d[first + 2]} << 16) | (std::uint32_t{d[first + 3]} << 24);
}

Sha256::Digest ClassIdDigest(const std::string& name, const std::string& suffix) {
  Sha256 sha;
  sha.add(name + ClassIdText() + suffix);
  return sha.getHash();
}

}  // namespace

Steinberg::FUID MakeClassId(const std::string& name, const std::string& suffix) {
  const Sha256::Digest d = ClassIdDigest(name, suffix);
  return Steinberg::FUID(LittleEndianWord(d, 0), LittleEndianWord(d, 4), LittleEndianWord(d, 8),
                         LittleEndianWord(d, 12));
}

Steinberg::FUID ProcessorClassId() { return MakeClassId(PluginName(), ""); }

Steinberg::FUID ControllerClassId() { return MakeClassId(ControllerClassName(), ""); }

std::int32_t Vst2IdFromBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  auto signed_byte = [](std::uint8_t b) { return static_cast<std::int64_t>(static_cast<std::int8_t>(b)); };
  const std::int64_t sum = signed_byte(b3) * (std::int64_t{1} << 24) + signed_byte(b2) * (std::int64_t{1} << 16) +
                           signed_byte(b1) * (std::int64_t{1} << 8) + signed_byte(b0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

std::int32_t Vst2UniqueId() {
  // From the words, not the raw identifier bytes, whose order is the platform's.
  const std::uint32_t l1 = MakeClassId(PluginName(), "vst2").getLong1();
  return Vst2IdFromBytes(static_cast<std::uint8_t>(l1), static_cast<std::uint8_t>(l1 >> 8),
                         static_cast<std::uint8_t>(l1 >> 16), static_cast<std::uint8_t>(l1 >> 24));
}

}  // namespace orvanto
