#include "halvex/vst/gui/manual_opener.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <set>

#include "halvex/hidden.h"
#include "halvex/vst/gui/embedded_files.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#include <shellapi.h>
#else
#include "win32/files.h"
#include "win32/locale.h"
#include "win32/shell.h"
#endif

namespace halvex::vst {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
constexpr int kJapanese = 1041;
constexpr int kNameLength = 32;
constexpr int kFolderTries = 8;
constexpr std::size_t kTempPathSize = 261;

std::string Join(const std::string& folder, const std::string& piece) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + piece;
  return folder + kSeparator + piece;
}

// The folder as given, with its root kept (an absolute path stays absolute).
std::string Root(const std::string& folder) {
  if (!folder.empty() && (folder.front() == '/' || folder.front() == '\\')) return std::string(1, kSeparator);
  return {};
}

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool good = true;
  std::size_t done = 0;
  while (good && done < bytes.size()) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    good = WriteFile(file, bytes.data() + done, piece, &written, nullptr) != FALSE && written == piece;
    done += written;
  }
  good = CloseHandle(file) != FALSE && good;
  if (!good) DeleteFileA(path.c_str());
  return good;
}

}  // namespace

char RandomFileNameChar() {
  static std::mutex mutex;
  static std::mt19937 engine{std::random_device{}()};
  static const std::string alphabet = HX_TEXT("abcdefghijklmnopqrstuvwxyz0123456789");
  std::lock_guard<std::mutex> lock(mutex);
  const std::uint32_t v = static_cast<std::uint32_t>(engine());
  return alphabet[v % static_cast<std::uint32_t>(alphabet.size())];
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

namespace {

// made: the folders below `folder` that this extraction created; a folder
// counts only when it is in there, so a name planted beforehand is never
// written through.
bool WriteEntry(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& bytes,
                std::set<std::string>& made) {
  if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos) {
    return false;
  }
  const std::vector<std::string> pieces = SplitPath(name);
  if (pieces.empty()) return false;
  for (const std::string& piece : pieces) {
    if (piece == "..") return false;
  }
  std::string path = folder;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (pieces[i] == ".") continue;
    path = Join(path, pieces[i]);
    if (made.count(path) != 0) continue;
    if (_mkdir(path.c_str()) != 0) return false;
    made.insert(path);
  }
  return WriteAll(Join(path, pieces.back()), bytes);
}

}  // namespace

bool WriteFileCreatingFolders(const std::string& folder, const std::string& name,
                              const std::vector<std::uint8_t>& bytes) {
  std::set<std::string> made;
  return WriteEntry(folder, name, bytes, made);
}

std::string OpenManual(const EmbeddedFiles& files, const ManualSystem& system) {
  const std::string temp = system.temp_folder();
  if (temp.empty()) return {};
  std::string folder;
  for (int attempt = 0; attempt < kFolderTries && folder.empty(); ++attempt) {
    std::string candidate = Root(temp);
    for (const std::string& piece : SplitPath(temp)) candidate = Join(candidate, piece);
    std::string name;
    for (int i = 0; i < kNameLength; ++i) name += system.name_char();
    candidate = Join(candidate, name);
    if (_mkdir(candidate.c_str()) == 0) folder = candidate;
  }
  if (folder.empty()) return {};
  const std::vector<std::string> written = files.extractAll(folder);
  const std::string page = system.language() == kJapanese ? HX_TEXT("manual-ja.html") : HX_TEXT("manual.html");
  if (std::find(written.begin(), written.end(), page) == written.end()) return {};
  const std::string document = Join(folder, page);
  system.open_document(document);
  return document;
}

std::vector<std::string> EmbeddedFiles::extractAll(const std::string& folder) const {
  std::vector<std::string> written;
  std::set<std::string> made;
  for (const auto& [name, bytes] : files_) {
    if (WriteEntry(folder, name, bytes, made)) written.push_back(name);
  }
  return written;
}

ManualSystem DefaultManualSystem() {
  ManualSystem system;
  system.temp_folder = [] {
    char buffer[kTempPathSize] = {};
    const DWORD length = GetTempPathA(static_cast<DWORD>(kTempPathSize), buffer);
    if (length == 0 || length >= kTempPathSize) return std::string();
    return std::string(buffer, length);
  };
  system.language = [] { return static_cast<int>(GetUserDefaultLangID()); };
  system.open_document = [](const std::string& document) {
    ShellExecuteA(nullptr, nullptr, document.c_str(), nullptr, nullptr, SW_SHOW);
  };
  system.name_char = RandomFileNameChar;
  return system;
}

}  // namespace halvex::vst
