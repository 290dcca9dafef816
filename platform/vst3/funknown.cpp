#include "vst3/funknown.h"

#include <cstdio>
#include <random>

namespace Steinberg {
namespace {

uint32 BigEndianWord(const char* p) {
  auto b = [p](int i) { return static_cast<uint32>(static_cast<uint8>(p[i])); };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

#if COM_COMPATIBLE
uint32 LittleEndianWord(const char* p) {
  auto b = [p](int i) { return static_cast<uint32>(static_cast<uint8>(p[i])); };
  return (b(3) << 24) | (b(2) << 16) | (b(1) << 8) | b(0);
}
#endif

}  // namespace

uint32 FUID::getLong1() const {
#if COM_COMPATIBLE
  return LittleEndianWord(data);
#else
  return BigEndianWord(data);
#endif
}

uint32 FUID::getLong2() const {
#if COM_COMPATIBLE
  auto b = [this](int i) { return static_cast<uint32>(static_cast<uint8>(data[i])); };
  return (b(5) << 24) | (b(4) << 16) | (b(7) << 8) | b(6);
#else
  return BigEndianWord(data + 4);
#endif
}

uint32 FUID::getLong3() const { return BigEndianWord(data + 8); }
uint32 FUID::getLong4() const { return BigEndianWord(data + 12); }

void FUID::to4Int(uint32& l1, uint32& l2, uint32& l3, uint32& l4) const {
  l1 = getLong1();
  l2 = getLong2();
  l3 = getLong3();
  l4 = getLong4();
}

void FUID::toString(char8* string) const {
  if (!string) return;
  std::snprintf(string, 33, "%08X%08X%08X%08X", static_cast<unsigned>(getLong1()), static_cast<unsigned>(getLong2()),
                static_cast<unsigned>(getLong3()), static_cast<unsigned>(getLong4()));
}

bool FUID::fromString(const char8* string) {
  if (!string || std::strlen(string) != 32) return false;
  uint32 words[4] = {};
  for (int w = 0; w < 4; ++w) {
    for (int i = 0; i < 8; ++i) {
      char c = string[w * 8 + i];
      uint32 v;
      if (c >= '0' && c <= '9') {
        v = static_cast<uint32>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v = static_cast<uint32>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v = static_cast<uint32>(c - 'A' + 10);
      } else {
        return false;
      }
      words[w] = (words[w] << 4) | v;
    }
  }
  from4Int(words[0], words[1], words[2], words[3]);
  return true;
}

bool FUID::generate() {
  std::random_device device;
  for (int i = 0; i < 16; i += 4) {
    uint32 r = device();
    std::memcpy(data + i, &r, 4);
  }
  return true;
}

}  // namespace Steinberg
