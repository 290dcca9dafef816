#include "halvex/vst/gui/editor_support.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <windows.h>

#include "halvex/hidden.h"

namespace halvex::vst {
namespace {

std::atomic<std::int64_t (*)()> g_clock_override{nullptr};

}  // namespace

std::int64_t EditorClockNow() {
  if (auto* now = g_clock_override.load()) return now();
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetEditorClockForTesting(std::int64_t (*now)()) { g_clock_override.store(now); }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::string();
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string ResetEntryTitle() { return HX_TEXT("Reset to Default"); }
std::string ManualEntryTitle() { return HX_TEXT("Open Manual"); }

bool HostRefusesContextMenu() {
  constexpr DWORD kPathCapacity = 8192;
  // One more byte than the call may fill, so the text always ends.
  std::vector<char> path(kPathCapacity + 1, '\0');
  GetModuleFileNameA(nullptr, path.data(), kPathCapacity);
  for (char& c : path) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::string fragment = HX_TEXT("ilbridge");
  return std::strstr(path.data(), fragment.c_str()) != nullptr;
}

}  // namespace halvex::vst
