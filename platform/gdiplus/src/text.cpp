// Fonts (FreeType, fontconfig for installed ones), string formats, and the
// layout, measuring and drawing of strings with cairo.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "internal.h"

namespace Gdiplus {
namespace detail {

// One face of a font file, as cairo draws it, with GDI+'s design metrics.
struct FaceData {
  std::string family;
  INT style = FontStyleRegular;
  cairo_font_face_t* cairo_face = nullptr;
  UINT16 em_height = 2048;
  UINT16 ascent = 0;
  UINT16 descent = 0;
  UINT16 line_spacing = 0;
  // GDI+ makes fonts of TrueType outlines only; a face with other outlines
  // (OpenType's CFF) is listed but gives no font.
  bool truetype = true;
  ~FaceData() {
    if (cairo_face != nullptr) cairo_font_face_destroy(cairo_face);
  }
};

struct FamilyData {
  std::string name;
  std::vector<std::shared_ptr<const FaceData>> faces;
  const std::shared_ptr<const FaceData>* Face(INT style) const {
    for (const auto& face : faces) {
      if (face->style == (style & FontStyleBoldItalic)) return &face;
    }
    for (const auto& face : faces) {
      if (face->style == FontStyleRegular) return &face;
    }
    return faces.empty() ? nullptr : &faces.front();
  }
};

namespace {

// FreeType's library and face creation, and fontconfig, under one lock.
// Recursive: a face released while the lock is held (a duplicate face
// dropped while a family loads) destroys its cairo face, whose callback
// takes the lock again on the same thread.
std::recursive_mutex& FontMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

struct FaceHolder {
  FT_Face face = nullptr;
};

const cairo_user_data_key_t kFaceKey{};

void DestroyHolder(void* data) {
  auto* holder = static_cast<FaceHolder*>(data);
  {
    std::lock_guard<std::recursive_mutex> lock(FontMutex());
    FT_Done_Face(holder->face);
  }
  delete holder;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Code points of a wide string: UTF-16 pairs joined, lone surrogates replaced.
std::u32string CodePoints(const WCHAR* text, INT length) {
  std::u32string out;
  if (text == nullptr) return out;
  size_t n = 0;
  if (length < 0) {
    while (text[n] != 0) ++n;
  } else {
    n = static_cast<size_t>(length);
  }
  for (size_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::uint32_t>(text[i]);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
      const auto v = static_cast<std::uint32_t>(text[i + 1]);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        out.push_back(static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
        ++i;
        continue;
      }
    }
    if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
      out.push_back(0xFFFD);
    } else {
      out.push_back(static_cast<char32_t>(u));
    }
  }
  return out;
}

std::string ToUtf8(const std::u32string& s, size_t begin, size_t end) {
  std::string out;
  for (size_t i = begin; i < end; ++i) AppendUtf8(&out, s[i]);
  return out;
}

std::string SfntFamilyName(FT_Face face) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  std::string fallback;
  for (int pass = 0; pass < 2; ++pass) {
    for (FT_UInt i = 0; i < count; ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
      if (name.name_id != TT_NAME_ID_FONT_FAMILY || name.platform_id != TT_PLATFORM_MICROSOFT) continue;
      if (pass == 0 && name.language_id != 0x409) continue;
      std::string out;
      for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
        AppendUtf8(&out, static_cast<char32_t>((name.string[k] << 8) | name.string[k + 1]));
      }
      if (!out.empty()) return out;
    }
  }
  return face->family_name != nullptr ? face->family_name : "";
}

// Makes the faces of one font file (bytes in memory or a path); FontMutex held.
// A memory font is read where the caller keeps it, as GDI+ goes on reading
// the memory given to AddMemoryFont: memory and size, or a file by path
// when memory is null.
std::vector<std::shared_ptr<FaceData>> LoadFacesLocked(const unsigned char* memory, std::size_t size,
                                                       const std::string& path, long only_index = -1) {
  std::vector<std::shared_ptr<FaceData>> out;
  FT_Library library = Library();
  if (library == nullptr) return out;
  long count = 1;
  for (long index = only_index < 0 ? 0 : only_index; index < count; ++index) {
    FT_Face face = nullptr;
    const FT_Error error =
        memory != nullptr ? FT_New_Memory_Face(library, memory, static_cast<FT_Long>(size), index, &face)
                          : FT_New_Face(library, path.c_str(), index, &face);
    if (error != 0 || face == nullptr) break;
    if (only_index < 0) count = face->num_faces;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
      FT_Done_Face(face);
      if (only_index >= 0) break;
      continue;
    }
    auto data = std::make_shared<FaceData>();
    const char* format = FT_Get_Font_Format(face);
    data->truetype = format != nullptr && std::string(format) == "TrueType";
    data->family = SfntFamilyName(face);
    data->style = ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FontStyleBold : 0) |
                  ((face->style_flags & FT_STYLE_FLAG_ITALIC) ? FontStyleItalic : 0);
    data->em_height = static_cast<UINT16>(face->units_per_EM);
    int ascent = face->ascender, descent = -face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Some fonts store a negative number in the unsigned usWinDescent
    // (Courier Prime Code: 64697 for -839), which would make lines hundreds
    // of pixels tall; such fonts take the horizontal header's metrics.
    const bool win_signed = os2 != nullptr && (os2->usWinAscent >= 0x8000 || os2->usWinDescent >= 0x8000);
    if (os2 != nullptr && os2->version != 0xFFFF && !win_signed && os2->usWinAscent + os2->usWinDescent > 0) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    }
    int gap = 0, hhea_height = ascent + descent;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea != nullptr) {
      gap = hhea->Line_Gap;
      hhea_height = hhea->Ascender - hhea->Descender;
    }
    data->ascent = static_cast<UINT16>(std::clamp(ascent, 0, 65535));
    data->descent = static_cast<UINT16>(std::clamp(descent, 0, 65535));
    const int spacing = ascent + descent + std::max(0, gap - ((ascent + descent) - hhea_height));
    data->line_spacing = static_cast<UINT16>(std::clamp(spacing, 1, 65535));
    auto* holder = new FaceHolder{face};
    data->cairo_face = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    if (cairo_font_face_set_user_data(data->cairo_face, &kFaceKey, holder, DestroyHolder) !=
        CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(data->cairo_face);
      data->cairo_face = nullptr;
      FT_Done_Face(face);
      delete holder;
      continue;
    }
    out.push_back(std::move(data));
    if (only_index >= 0) break;
  }
  return out;
}

// The installed family of that name (fontconfig), or the family fontconfig
// chooses for a generic name such as "sans-serif".
std::shared_ptr<const FamilyData> InstalledFamilyLocked(const std::string& name, bool generic) {
  static std::map<std::string, std::shared_ptr<const FamilyData>> cache;
  const std::string key = (generic ? "generic:" : "") + Lower(name);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!FcInit()) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  std::string family;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    const std::string candidate = reinterpret_cast<const char*>(value);
    if (i == 0 && generic) family = candidate;
    if (!generic && Lower(candidate) == Lower(name)) family = candidate;
  }
  FcPatternDestroy(match);
  if (family.empty()) return nullptr;  // fontconfig substituted another family
  // Every file of the family, one face per style.
  FcPattern* query = FcPatternCreate();
  FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, query, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(query);
  auto data = std::make_shared<FamilyData>();
  data->name = family;
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      for (auto& face : LoadFacesLocked(nullptr, 0, reinterpret_cast<const char*>(file), index)) {
        bool have = false;
        for (const auto& f : data->faces) have = have || f->style == face->style;
        if (!have) data->faces.push_back(std::move(face));
      }
    }
    FcFontSetDestroy(set);
  }
  if (data->faces.empty()) return nullptr;
  cache[key] = data;
  return data;
}

GpStatus GenericFamily(const char* generic_name, GpFontFamily** family) {
  if (family == nullptr) return InvalidParameter;
  *family = nullptr;
  HX_REQUIRE_INIT();
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  static std::map<std::string, GpFontFamily*> generic;  // live for the process, as GDI+'s
  GpFontFamily*& slot = generic[generic_name];
  if (slot == nullptr) {
    auto data = InstalledFamilyLocked(generic_name, true);
    if (!data) return FontFamilyNotFound;
    slot = new GpFontFamily{data, true};
  }
  *family = slot;
  return Ok;
}

REAL EmPixels(REAL size, Unit unit) {
  switch (unit) {
    case UnitPoint:
      return size * 96.0f / 72.0f;
    case UnitInch:
      return size * 96.0f;
    case UnitDocument:
      return size * 96.0f / 300.0f;
    case UnitMillimeter:
      return static_cast<REAL>(size * 96.0 / 25.4);
    default:
      return size;  // world, pixel
  }
}

cairo_font_options_t* TextOptions(TextRenderingHint hint) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  const bool aliased = hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit;
  cairo_font_options_set_antialias(options, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  return options;
}

// ---- layout ----
struct LaidLine {
  std::string utf8;
  double x = 0;
  double baseline = 0;
  double width = 0;
};

struct Layout {
  std::vector<LaidLine> lines;
  RectF box;
  INT codepoints = 0;
};

double Advance(cairo_scaled_font_t* font, const std::u32string& text, size_t begin, size_t end) {
  if (end <= begin) return 0;
  const std::string utf8 = ToUtf8(text, begin, end);
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(font, utf8.c_str(), &extents);
  return extents.x_advance;
}

double AlignOffset(StringAlignment align, double room) {
  switch (align) {
    case StringAlignmentCenter:
      return room / 2;
    case StringAlignmentFar:
      return room;
    default:
      return 0;
  }
}

// Lines broken at newlines and, inside a layout rectangle, at spaces (or
// anywhere when a word is too long); the box placed as the alignments say:
// relative to the rectangle, or to its corner when it has no size.
Layout LayoutText(const GpFont* font, const std::u32string& text, const RectF& rect, const GpStringFormat* format) {
  static const GpStringFormat kDefault;
  const GpStringFormat& f = format != nullptr ? *format : kDefault;
  const FaceData& face = *font->face;
  const double em = font->em_pixels;
  const double pad = f.typographic ? 0.0 : em / 6.0;
  const double line_height = face.line_spacing * em / face.em_height;
  const double ascent = face.ascent * em / face.em_height;
  const bool measure_spaces = (f.flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
  const bool wrap = rect.Width > 0 && (f.flags & StringFormatFlagsNoWrap) == 0;
  const double room = rect.Width - 2 * pad;
  cairo_scaled_font_t* sf = font->measure_font;

  struct Span {
    size_t begin, end;
  };
  std::vector<Span> spans;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    size_t end = i;
    if (end > start && text[end - 1] == U'\r') --end;
    if (!wrap) {
      spans.push_back({start, end});
    } else {
      size_t line = start;
      while (true) {
        size_t fit = line;  // longest prefix ending at a word break that fits
        size_t k = line;
        while (k < end) {
          size_t word_end = k;
          while (word_end < end && text[word_end] == U' ') ++word_end;
          while (word_end < end && text[word_end] != U' ') ++word_end;
          if (Advance(sf, text, line, word_end) > room && fit > line) break;
          if (Advance(sf, text, line, word_end) > room) {
            // One word wider than the room: break inside it.
            size_t c = line + 1;
            while (c < word_end && Advance(sf, text, line, c + 1) <= room) ++c;
            fit = c;
            break;
          }
          fit = word_end;
          k = word_end;
        }
        if (fit >= end || fit == line) {
          spans.push_back({line, end});
          break;
        }
        spans.push_back({line, fit});
        line = fit;
        while (line < end && text[line] == U' ') ++line;
        if (line >= end) break;
      }
    }
    start = i + 1;
  }
  if (text.empty()) spans.clear();

  Layout layout;
  double widest = 0;
  for (const Span& s : spans) {
    size_t visible = s.end;
    if (!measure_spaces) {
      while (visible > s.begin && text[visible - 1] == U' ') --visible;
    }
    LaidLine line;
    line.utf8 = ToUtf8(text, s.begin, s.end);
    line.width = Advance(sf, text, s.begin, visible);
    widest = std::max(widest, line.width);
    layout.lines.push_back(std::move(line));
  }
  layout.codepoints = static_cast<INT>(text.size());
  const double box_w = layout.lines.empty() ? 0.0 : widest + 2 * pad;
  const double box_h = layout.lines.size() * line_height;
  const double x = rect.X + (rect.Width > 0 ? AlignOffset(f.align, rect.Width - box_w) : -AlignOffset(f.align, box_w));
  const double y = rect.Y + (rect.Height > 0 ? AlignOffset(f.line_align, rect.Height - box_h)
                                             : -AlignOffset(f.line_align, box_h));
  layout.box = RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(box_w), static_cast<REAL>(box_h));
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    LaidLine& line = layout.lines[i];
    line.x = x + pad + AlignOffset(f.align, widest - line.width);
    line.baseline = y + i * line_height + ascent;
  }
  return layout;
}

}  // namespace

std::string WideToUtf8(const WCHAR* text, INT length) {
  const std::u32string points = CodePoints(text, length);
  return ToUtf8(points, 0, points.size());
}

}  // namespace detail

GpFont::~GpFont() {
  if (measure_font != nullptr) cairo_scaled_font_destroy(measure_font);
}

namespace DllExports {
namespace {

using detail::FamilyData;

void SyncFamilyObjects(GpFontCollection* collection, std::vector<std::unique_ptr<GpFontFamily>>* objects) {
  for (size_t i = 0; i < collection->families.size(); ++i) {
    if (i < objects->size()) {
      (*objects)[i]->family = collection->families[i];
    } else {
      objects->push_back(std::make_unique<GpFontFamily>(GpFontFamily{collection->families[i], true}));
    }
  }
}

// The GpFontFamily objects a collection hands out (it owns them).
std::map<const GpFontCollection*, std::vector<std::unique_ptr<GpFontFamily>>>& FamilyObjects() {
  static std::map<const GpFontCollection*, std::vector<std::unique_ptr<GpFontFamily>>> objects;
  return objects;
}

GpStatus AddFaces(GpFontCollection* collection, std::vector<std::shared_ptr<detail::FaceData>> faces) {
  if (faces.empty()) return FileNotFound;  // GDI+'s answer for bytes that are not a font
  for (auto& face : faces) {
    bool placed = false;
    for (auto& family : collection->families) {
      if (detail::Lower(family->name) == detail::Lower(face->family)) {
        // Copy on write: families handed out keep what they had.
        auto updated = std::make_shared<FamilyData>(*family);
        updated->faces.push_back(face);
        family = updated;
        placed = true;
        break;
      }
    }
    if (!placed) {
      auto family = std::make_shared<FamilyData>();
      family->name = face->family;
      family->faces.push_back(face);
      collection->families.push_back(family);
    }
  }
  SyncFamilyObjects(collection, &FamilyObjects()[collection]);
  return Ok;
}

GpFontCollection* InstalledCollection() {
  static GpFontCollection* collection = [] {
    auto* c = new GpFontCollection;
    c->installed = true;
    return c;
  }();
  return collection;
}

void FillInstalledLocked(GpFontCollection* collection) {
  if (!collection->families.empty() || !FcInit()) return;
  FcPattern* query = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, query, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(query);
  if (set == nullptr) return;
  std::vector<std::string> names;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &value) == FcResultMatch) {
      names.emplace_back(reinterpret_cast<const char*>(value));
    }
  }
  FcFontSetDestroy(set);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    if (auto family = detail::InstalledFamilyLocked(name, false)) collection->families.push_back(family);
  }
  SyncFamilyObjects(collection, &FamilyObjects()[collection]);
}

}  // namespace

GpStatus GdipNewInstalledFontCollection(GpFontCollection** collection) {
  if (collection == nullptr) return InvalidParameter;
  *collection = nullptr;
  HX_REQUIRE_INIT();
  *collection = InstalledCollection();
  return Ok;
}
GpStatus GdipNewPrivateFontCollection(GpFontCollection** collection) {
  if (collection == nullptr) return InvalidParameter;
  *collection = nullptr;
  HX_REQUIRE_INIT();
  *collection = new GpFontCollection;
  return Ok;
}
// Families taken from the collection stay usable after it is deleted.
GpStatus GdipDeletePrivateFontCollection(GpFontCollection** collection) {
  if (collection == nullptr || *collection == nullptr) return InvalidParameter;
  if ((*collection)->installed) return InvalidParameter;
  {
    std::lock_guard<std::recursive_mutex> lock(detail::FontMutex());
    FamilyObjects().erase(*collection);
  }
  delete *collection;
  *collection = nullptr;
  return Ok;
}
GpStatus GdipPrivateAddMemoryFont(GpFontCollection* collection, const void* memory, INT length) {
  if (collection == nullptr || memory == nullptr || length <= 0 || collection->installed) return InvalidParameter;
  // No copy: the caller keeps the memory for as long as the fonts are used.
  std::lock_guard<std::recursive_mutex> lock(detail::FontMutex());
  return AddFaces(collection, detail::LoadFacesLocked(static_cast<const unsigned char*>(memory),
                                                      static_cast<std::size_t>(length), std::string()));
}
GpStatus GdipPrivateAddFontFile(GpFontCollection* collection, const WCHAR* filename) {
  if (collection == nullptr || filename == nullptr || collection->installed) return InvalidParameter;
  const std::string path = detail::WideToUtf8(filename, -1);
  std::lock_guard<std::recursive_mutex> lock(detail::FontMutex());
  return AddFaces(collection, detail::LoadFacesLocked(nullptr, 0, path));
}
GpStatus GdipGetFontCollectionFamilyCount(GpFontCollection* collection, INT* count) {
  if (collection == nullptr || count == nullptr) return InvalidParameter;
  std::lock_guard<std::recursive_mutex> lock(detail::FontMutex());
  if (collection->installed) FillInstalledLocked(collection);
  *count = static_cast<INT>(collection->families.size());
  return Ok;
}
GpStatus GdipGetFontCollectionFamilyList(GpFontCollection* collection, INT count, GpFontFamily** families,
                                         INT* found) {
  if (collection == nullptr || families == nullptr || found == nullptr || count <= 0) return InvalidParameter;
  std::lock_guard<std::recursive_mutex> lock(detail::FontMutex());
  if (collection->installed) FillInstalledLocked(collection);
  auto& objects = FamilyObjects()[collection];
  const INT n = std::min<INT>(count, static_cast<INT>(objects.size()));
  for (INT i = 0; i < n; ++i) families[i] = objects[i].get();
  *found = n;
  return Ok;
}
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family) {
  if (name == nullptr || family == nullptr) return InvalidParameter;
  *family = nullptr;
  HX_REQUIRE_INIT();
  const std::string wanted = detail::WideToUtf8(name, -1);
  std::lock_guard<std::recursive_mutex> lock(detail::FontMutex());
  if (collection != nullptr && !collection->installed) {
    for (const auto& f : collection->families) {
      if (detail::Lower(f->name) == detail::Lower(wanted)) {
        *family = new GpFontFamily{f, false};
        return Ok;
      }
    }
    return FontFamilyNotFound;
  }
  auto data = detail::InstalledFamilyLocked(wanted, false);
  if (!data) return FontFamilyNotFound;
  *family = new GpFontFamily{data, false};
  return Ok;
}
GpStatus GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone) {
  if (family == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpFontFamily{family->family, false};
  return Ok;
}
GpStatus GdipDeleteFontFamily(GpFontFamily* family) {
  if (family == nullptr) return InvalidParameter;
  if (!family->is_static) delete family;
  return Ok;
}
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family) {
  return detail::GenericFamily("sans-serif", family);
}
GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** family) { return detail::GenericFamily("serif", family); }
GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** family) {
  return detail::GenericFamily("monospace", family);
}
GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID) {
  if (family == nullptr || name == nullptr) return InvalidParameter;
  const std::string& utf8 = family->family->name;
  // UTF-8 to UTF-16 units, one unit per WCHAR.
  size_t out = 0;
  for (size_t i = 0; i < utf8.size() && out + 1 < LF_FACESIZE;) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra > 0) cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += extra + 1;
    if (cp >= 0x10000) {
      if (out + 2 >= LF_FACESIZE) break;
      cp -= 0x10000;
      name[out++] = static_cast<WCHAR>(0xD800 + (cp >> 10));
      name[out++] = static_cast<WCHAR>(0xDC00 + (cp & 0x3FF));
    } else {
      name[out++] = static_cast<WCHAR>(cp);
    }
  }
  name[out] = 0;
  return Ok;
}
GpStatus GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* available) {
  if (family == nullptr || available == nullptr) return InvalidParameter;
  *available = FALSE;
  for (const auto& face : family->family->faces) {
    if (face->style == (style & FontStyleBoldItalic)) *available = TRUE;
  }
  return Ok;
}

#define HX_FAMILY_METRIC(Name, field)                                                  \
  GpStatus Gdip##Name(const GpFontFamily* family, INT style, UINT16* value) {         \
    if (family == nullptr || value == nullptr) return InvalidParameter;               \
    const auto* face = family->family->Face(style);                                   \
    if (face == nullptr) return FontStyleNotFound;                                    \
    *value = (*face)->field;                                                          \
    return Ok;                                                                        \
  }
HX_FAMILY_METRIC(GetEmHeight, em_height)
HX_FAMILY_METRIC(GetCellAscent, ascent)
HX_FAMILY_METRIC(GetCellDescent, descent)
HX_FAMILY_METRIC(GetLineSpacing, line_spacing)

GpStatus GdipCreateFont(const GpFontFamily* family, REAL em_size, INT style, INT unit, GpFont** font) {
  if (family == nullptr || font == nullptr || !(em_size > 0) || unit < UnitWorld || unit > UnitMillimeter ||
      unit == UnitDisplay) {
    return InvalidParameter;
  }
  *font = nullptr;
  HX_REQUIRE_INIT();
  const auto* face = family->family->Face(style);
  if (face == nullptr) return FontStyleNotFound;
  if (!(*face)->truetype) return NotTrueTypeFont;
  auto* f = new GpFont;
  f->family = family->family;
  f->face = *face;
  f->size = em_size;
  f->style = style;
  f->unit = static_cast<Unit>(unit);
  f->em_pixels = detail::EmPixels(em_size, f->unit);
  cairo_matrix_t font_matrix, identity;
  cairo_matrix_init_scale(&font_matrix, f->em_pixels, f->em_pixels);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = detail::TextOptions(TextRenderingHintAntiAlias);
  f->measure_font = cairo_scaled_font_create(f->face->cairo_face, &font_matrix, &identity, options);
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(f->measure_font) != CAIRO_STATUS_SUCCESS) {
    delete f;
    return OutOfMemory;
  }
  *font = f;
  return Ok;
}
GpStatus GdipCloneFont(GpFont* font, GpFont** clone) {
  if (font == nullptr || clone == nullptr) return InvalidParameter;
  GpFontFamily family{font->family, false};
  return GdipCreateFont(&family, font->size, font->style, font->unit, clone);
}
GpStatus GdipDeleteFont(GpFont* font) {
  if (font == nullptr) return InvalidParameter;
  delete font;
  return Ok;
}
GpStatus GdipGetFamily(GpFont* font, GpFontFamily** family) {
  if (font == nullptr || family == nullptr) return InvalidParameter;
  *family = new GpFontFamily{font->family, false};
  return Ok;
}
GpStatus GdipGetFontStyle(GpFont* font, INT* style) {
  if (font == nullptr || style == nullptr) return InvalidParameter;
  *style = font->style;
  return Ok;
}
GpStatus GdipGetFontSize(GpFont* font, REAL* size) {
  if (font == nullptr || size == nullptr) return InvalidParameter;
  *size = font->size;
  return Ok;
}
GpStatus GdipGetFontUnit(GpFont* font, Unit* unit) {
  if (font == nullptr || unit == nullptr) return InvalidParameter;
  *unit = font->unit;
  return Ok;
}
GpStatus GdipGetFontHeight(const GpFont* font, const GpGraphics*, REAL* height) {
  if (font == nullptr || height == nullptr) return InvalidParameter;
  *height = static_cast<REAL>(font->face->line_spacing * static_cast<double>(font->em_pixels) / font->face->em_height);
  return Ok;
}
GpStatus GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height) {
  if (font == nullptr || height == nullptr) return InvalidParameter;
  *height = static_cast<REAL>(font->face->line_spacing * static_cast<double>(font->em_pixels) * dpi / 96.0 /
                              font->face->em_height);
  return Ok;
}

// ---- string formats ----
GpStatus GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format) {
  if (format == nullptr) return InvalidParameter;
  *format = nullptr;
  HX_REQUIRE_INIT();
  auto* f = new GpStringFormat;
  f->flags = flags;
  f->language = language;
  *format = f;
  return Ok;
}
GpStatus GdipStringFormatGetGenericDefault(GpStringFormat** format) {
  if (format == nullptr) return InvalidParameter;
  static GpStringFormat generic = [] {
    GpStringFormat f;
    f.is_static = true;
    return f;
  }();
  *format = &generic;
  return Ok;
}
GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  if (format == nullptr) return InvalidParameter;
  static GpStringFormat generic = [] {
    GpStringFormat f;
    f.flags = StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip;
    f.trimming = StringTrimmingNone;
    f.typographic = true;
    f.is_static = true;
    return f;
  }();
  *format = &generic;
  return Ok;
}
GpStatus GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone) {
  if (format == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpStringFormat(*format);
  (*clone)->is_static = false;
  return Ok;
}
GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
  if (format == nullptr) return InvalidParameter;
  if (!format->is_static) delete format;
  return Ok;
}

#define HX_FORMAT_FIELD(Name, Type, field, valid)                         \
  GpStatus GdipSetStringFormat##Name(GpStringFormat* format, Type value) { \
    if (format == nullptr || !(valid)) return InvalidParameter;           \
    format->field = value;                                                \
    return Ok;                                                            \
  }                                                                       \
  GpStatus GdipGetStringFormat##Name(const GpStringFormat* format, Type* value) { \
    if (format == nullptr || value == nullptr) return InvalidParameter;   \
    *value = format->field;                                               \
    return Ok;                                                            \
  }
HX_FORMAT_FIELD(Flags, INT, flags, true)
HX_FORMAT_FIELD(Align, StringAlignment, align, value >= StringAlignmentNear && value <= StringAlignmentFar)
HX_FORMAT_FIELD(LineAlign, StringAlignment, line_align, value >= StringAlignmentNear && value <= StringAlignmentFar)
HX_FORMAT_FIELD(Trimming, StringTrimming, trimming,
                value >= StringTrimmingNone && value <= StringTrimmingEllipsisPath)
HX_FORMAT_FIELD(HotkeyPrefix, INT, hotkey_prefix, value >= HotkeyPrefixNone && value <= HotkeyPrefixHide)

// ---- strings ----
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const RectF* layout_rect, const GpStringFormat* format, RectF* bounding_box,
                           INT* codepoints_fitted, INT* lines_filled) {
  if (graphics == nullptr || string == nullptr || font == nullptr || layout_rect == nullptr ||
      bounding_box == nullptr) {
    return InvalidParameter;
  }
  const detail::Layout layout = detail::LayoutText(font, detail::CodePoints(string, length), *layout_rect, format);
  *bounding_box = layout.box;
  if (codepoints_fitted != nullptr) *codepoints_fitted = length < 0 ? layout.codepoints : length;
  if (lines_filled != nullptr) *lines_filled = static_cast<INT>(layout.lines.size());
  return Ok;
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const RectF* layout_rect, const GpStringFormat* format, const GpBrush* brush) {
  if (graphics == nullptr || string == nullptr || font == nullptr || layout_rect == nullptr || brush == nullptr) {
    return InvalidParameter;
  }
  const detail::Layout layout = detail::LayoutText(font, detail::CodePoints(string, length), *layout_rect, format);
  if (layout.lines.empty()) return Ok;
  const INT flags = format != nullptr ? format->flags : 0;
  cairo_pattern_t* pattern = brush->Pattern();
  {
    detail::DrawScope scope(graphics);
    cairo_t* cr = scope.cr();
    if (layout_rect->Width > 0 && layout_rect->Height > 0 && (flags & StringFormatFlagsNoClip) == 0) {
      cairo_rectangle(cr, layout_rect->X, layout_rect->Y, layout_rect->Width, layout_rect->Height);
      cairo_clip(cr);
    }
    cairo_set_font_face(cr, font->face->cairo_face);
    cairo_set_font_size(cr, font->em_pixels);
    cairo_font_options_t* options = detail::TextOptions(graphics->state.text_hint);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source(cr, pattern);
    for (const detail::LaidLine& line : layout.lines) {
      cairo_move_to(cr, line.x, line.baseline);
      cairo_show_text(cr, line.utf8.c_str());
    }
  }
  cairo_pattern_destroy(pattern);
  return Ok;
}

}  // namespace DllExports

// ---- the C++ layer's shared objects ----
// Made on first use and kept; a failed attempt (before start-up) is retried.

namespace {
template <typename T, typename Native>
const T* SharedObject(T*& slot, std::mutex& mutex, Status (*make)(Native**)) {
  std::lock_guard<std::mutex> lock(mutex);
  if (slot == nullptr || slot->GetLastStatus() != Ok) {
    Native* native = nullptr;
    const Status status = make(&native);
    if (status == Ok || slot == nullptr) slot = T::Wrap(native, status);
  }
  return slot;
}
std::mutex shared_objects_mutex;
FontFamily* sans_serif = nullptr;
FontFamily* serif = nullptr;
FontFamily* monospace = nullptr;
StringFormat* generic_default = nullptr;
StringFormat* generic_typographic = nullptr;
}  // namespace

const FontFamily* FontFamily::GenericSansSerif() {
  return SharedObject(sans_serif, shared_objects_mutex, &DllExports::GdipGetGenericFontFamilySansSerif);
}
const FontFamily* FontFamily::GenericSerif() {
  return SharedObject(serif, shared_objects_mutex, &DllExports::GdipGetGenericFontFamilySerif);
}
const FontFamily* FontFamily::GenericMonospace() {
  return SharedObject(monospace, shared_objects_mutex, &DllExports::GdipGetGenericFontFamilyMonospace);
}
const StringFormat* StringFormat::GenericDefault() {
  return SharedObject(generic_default, shared_objects_mutex, &DllExports::GdipStringFormatGetGenericDefault);
}
const StringFormat* StringFormat::GenericTypographic() {
  return SharedObject(generic_typographic, shared_objects_mutex, &DllExports::GdipStringFormatGetGenericTypographic);
}

}  // namespace Gdiplus
