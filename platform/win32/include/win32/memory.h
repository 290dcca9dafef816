// Win32 stand-in: memory calls (filled in as the system needs them).
#pragma once

#include "win32/types.h"
