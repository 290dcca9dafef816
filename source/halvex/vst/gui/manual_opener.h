// The user manual: the manual table written into a new private folder in the
// temporary folder, and the page in the user's language handed to the shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace halvex::vst {

class EmbeddedFiles;

// What the opener asks of the system; the defaults are the platform's calls,
// tests put their own in.
struct ManualSystem {
  // The temporary folder, ending with a separator; "" when there is none.
  std::function<std::string()> temp_folder;
  // The user's default language id (1041 is Japanese).
  std::function<int()> language;
  // Hands a document to the shell.
  std::function<void(const std::string&)> open_document;
  // One character of a folder name.
  std::function<char()> name_char;
};

ManualSystem DefaultManualSystem();

// One character of the hidden alphabet, drawn from the process-wide engine.
char RandomFileNameChar();

// Its non-empty pieces between separators ("/" and, as on Windows, "\").
std::vector<std::string> SplitPath(const std::string& path);

// Writes one entry below the folder, creating the entry's subfolders. The
// name must be relative without ".." pieces; subfolders are made only below
// the folder, and the file is created anew, never through an existing name
// or a link. A short write removes the partial file. True when written.
bool WriteFileCreatingFolders(const std::string& folder, const std::string& name,
                              const std::vector<std::uint8_t>& bytes);

// Writes the table into a new folder of 32 random characters below the
// temporary folder (created exclusively, private to the user; a taken name
// is drawn again a few times) and opens the page in the user's language.
// Nothing is launched when no folder could be made or the page was not
// written. Returns the document's path, "" when nothing was opened.
std::string OpenManual(const EmbeddedFiles& files, const ManualSystem& system);

}  // namespace halvex::vst
