// Win32 stand-in: the user's language.
#pragma once

#include "win32/types.h"

// The language of the user's locale as a Win32 language id (primary language
// with its default sublanguage, 1041 for Japanese): LANGUAGE's first entry
// when set, else LC_ALL, LC_MESSAGES, LANG; English (1033) for "C", "POSIX",
// nothing set, or a language not in our table.
LANGID GetUserDefaultLangID();
