// The editor frame's helpers that do not depend on the parameter set: the
// clock of its redraw timing, style files, failure reports and the texts and
// host check of its context-menu entries.
#pragma once

#include <cstdint>
#include <string>

#include "halvex/vst/report_exception.h"

namespace halvex::vst {

// The system time in 100 ns units, as the editor's redraw timing counts it.
std::int64_t EditorClockNow();
// Tests only: the editor clock reads this function (null: the system clock).
void SetEditorClockForTesting(std::int64_t (*now)());

// The whole file as text; "" when it cannot be opened.
std::string ReadWholeFile(const std::string& path);

// Command tags of the two entries the editor adds to a host's context menu.
inline constexpr std::int32_t kResetCommandBase = 1000;
inline constexpr std::int32_t kManualCommandBase = 2000;

// Titles of the two entries.
std::string ResetEntryTitle();
std::string ManualEntryTitle();
// True when the host executable's path (lower-cased) names a host whose
// context menus the editor leaves alone.
bool HostRefusesContextMenu();

}  // namespace halvex::vst
