#include "win32/locale.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr LANGID kEnglishUs = 0x0409;

// Primary language ids with the default sublanguage (1 << 10).
struct Language {
  const char* code;
  LANGID id;
};
constexpr Language kLanguages[] = {
    {"ar", 0x0401}, {"zh", 0x0804}, {"cs", 0x0405}, {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408},
    {"en", 0x0409}, {"es", 0x0c0a}, {"fi", 0x040b}, {"fr", 0x040c}, {"he", 0x040d}, {"hu", 0x040e},
    {"it", 0x0410}, {"ja", 0x0411}, {"ko", 0x0412}, {"nl", 0x0413}, {"nb", 0x0414}, {"no", 0x0414},
    {"pl", 0x0415}, {"pt", 0x0416}, {"ru", 0x0419}, {"sv", 0x041d}, {"tr", 0x041f}, {"uk", 0x0422},
};

// The locale text that names the messages' language, first non-empty of the
// variables in the order gettext reads them.
std::string LocaleText() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

}  // namespace

LANGID GetUserDefaultLangID() {
  const std::string text = LocaleText();
  // "ja_JP.UTF-8", "ja:en", "ja@x": the language is what comes before the first separator.
  const std::string code = text.substr(0, text.find_first_of("_.:@-"));
  for (const Language& language : kLanguages) {
    if (code == language.code) return language.id;
  }
  return kEnglishUs;
}
