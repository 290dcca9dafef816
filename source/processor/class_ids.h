// The module's class identifiers, derived from the class names so that hosts
// find the same classes in every build. Hosts store them in projects: the
// derivation must never change.
#pragma once

#include <cstdint>
#include <string>

#include "vst3/funknown.h"

namespace orvanto {

// The processor's class name, and the name its identifiers are made from.
std::string PluginName();
// PluginName() followed by "Controller".
std::string ControllerClassName();
// The text mixed into every identifier (decoded anew on each call).
std::string ClassIdText();

// SHA-256 of name + ClassIdText() + suffix; digest bytes 0..15 read as four
// little-endian words, handed to the four-word FUID constructor (so the
// identifier's text form is the same on every platform).
Steinberg::FUID MakeClassId(const std::string& name, const std::string& suffix);

Steinberg::FUID ProcessorClassId();
Steinberg::FUID ControllerClassId();

// The VST 2 unique id from the first four digest bytes b0..b3, each read as a
// signed byte: s3*2^24 + s2*2^16 + s1*2^8 + s0 modulo 2^32.
std::int32_t Vst2IdFromBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
// Vst2IdFromBytes of the digest bytes of MakeClassId(PluginName(), "vst2").
std::int32_t Vst2UniqueId();

}  // namespace orvanto
