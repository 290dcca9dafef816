// Our GDI+ for platforms without it: the classes of namespace Gdiplus and the
// flat Gdip* calls with GDI+'s names, signatures and enum values, drawn with
// cairo and FreeType. Wide texts are WCHAR (wchar_t) holding one UTF-16 unit
// each, as the Windows build passes them.
#pragma once

#include "gdiplus/gdiplustypes.h"
#include "gdiplus/gdiplusflat.h"
#include "gdiplus/gdipluscpp.h"
