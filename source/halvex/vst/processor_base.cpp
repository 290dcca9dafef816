#include "halvex/vst/processor_base.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "halvex/hidden.h"
#include <windows.h>

namespace halvex::vst {

std::string ProcessorWriterText() { return HX_TEXT("processor"); }

std::wstring InputBusNamePrefix() { return HX_WTEXT(L"Track In "); }
std::wstring MainInputBusName() { return HX_WTEXT(L"Main In"); }
std::wstring OutputBusName() { return HX_WTEXT(L"Main Out"); }

std::wstring DecimalWText(int value) {
  std::wostringstream out;
  out << value;
  return out.str();
}

bool IsListedHostPath(const std::string& path) {
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::regex_match(lower, std::regex(".*fl[0-9a-z() ]*.exe$"))) return true;
  return std::regex_match(lower, std::regex(".*ilbridge.exe$"));
}

std::string HostExecutablePath() {
  std::vector<char> buffer(8192, '\0');
  const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0) return std::string();
  // Older Windows leave a cut path unterminated: never read past the buffer.
  const std::size_t size = std::min<std::size_t>(length, buffer.size());
  const char* begin = buffer.data();
  return std::string(begin, std::find(begin, begin + size, '\0'));
}

}  // namespace halvex::vst
