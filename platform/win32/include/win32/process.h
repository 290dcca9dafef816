// Win32 stand-in: process calls (filled in as the system needs them).
#pragma once

#include "win32/types.h"
