#include <cstring>

#include "vst3/ipluginbase.h"

namespace Steinberg {
namespace {

// Zero-filled bounded copy; a text that fills the field keeps no terminator,
// as the records have always been filled.
void CopyField(char8* dst, const char8* src, std::size_t size) {
  std::size_t i = 0;
  for (; src && i < size && src[i] != 0; ++i) dst[i] = src[i];
  for (; i < size; ++i) dst[i] = 0;
}

void Widen(char16* dst, const char8* src, std::size_t size) {
  std::size_t i = 0;
  for (; i + 1 < size && src[i] != 0; ++i) dst[i] = static_cast<char16>(static_cast<uint8>(src[i]));
  for (; i < size; ++i) dst[i] = 0;
}

}  // namespace

PFactoryInfo::PFactoryInfo(const char8* vendor_text, const char8* url_text, const char8* email_text,
                           int32 flags_value) {
  std::memset(this, 0, sizeof(PFactoryInfo));
  CopyField(vendor, vendor_text, kNameSize);
  CopyField(url, url_text, kURLSize);
  CopyField(email, email_text, kEmailSize);
  flags = flags_value | kUnicode;
}

PClassInfo::PClassInfo(const TUID cid_value, int32 cardinality_value, const char8* category_text,
                       const char8* name_text) {
  std::memset(this, 0, sizeof(PClassInfo));
  std::memcpy(cid, cid_value, sizeof(TUID));
  cardinality = cardinality_value;
  CopyField(category, category_text, kCategorySize);
  CopyField(name, name_text, kNameSize);
}

PClassInfo2::PClassInfo2(const TUID cid_value, int32 cardinality_value, const char8* category_text,
                         const char8* name_text, int32 class_flags, const char8* sub_categories,
                         const char8* vendor_text, const char8* version_text, const char8* sdk_version) {
  std::memset(this, 0, sizeof(PClassInfo2));
  std::memcpy(cid, cid_value, sizeof(TUID));
  cardinality = cardinality_value;
  CopyField(category, category_text, PClassInfo::kCategorySize);
  CopyField(name, name_text, PClassInfo::kNameSize);
  classFlags = static_cast<uint32>(class_flags);
  CopyField(subCategories, sub_categories, kSubCategoriesSize);
  CopyField(vendor, vendor_text, kVendorSize);
  CopyField(version, version_text, kVersionSize);
  CopyField(sdkVersion, sdk_version, kVersionSize);
}

void PClassInfoW::fromAscii(const PClassInfo2& ci2) {
  std::memcpy(cid, ci2.cid, sizeof(TUID));
  cardinality = ci2.cardinality;
  std::memcpy(category, ci2.category, sizeof(category));
  // The narrow fields may lack a terminator; never read past them.
  char8 text[PClassInfo2::kSubCategoriesSize + 1];
  auto terminated = [&text](const char8* field, std::size_t size) {
    std::memcpy(text, field, size);
    text[size] = 0;
    return text;
  };
  Widen(name, terminated(ci2.name, sizeof(ci2.name)), PClassInfo::kNameSize);
  classFlags = ci2.classFlags;
  std::memcpy(subCategories, ci2.subCategories, sizeof(subCategories));
  Widen(vendor, terminated(ci2.vendor, sizeof(ci2.vendor)), kVendorSize);
  Widen(version, terminated(ci2.version, sizeof(ci2.version)), kVersionSize);
  Widen(sdkVersion, terminated(ci2.sdkVersion, sizeof(ci2.sdkVersion)), kVersionSize);
}

}  // namespace Steinberg
