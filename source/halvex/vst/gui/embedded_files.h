// Named files carried inside the module: each stored as a zlib stream and
// inflated once, when its table is first asked for; afterwards a read-only
// map from name to bytes. Names are byte-wise and case-sensitive; "/"
// separates subfolders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvex::vst {

// Inflates a zlib stream into at most 20 times its length. Empty when zlib
// does not report the whole stream inflated within that room (truncated,
// corrupt, or larger than allowed): partial bytes are never handed out.
std::optional<std::vector<std::uint8_t>> DecompressZlib(const std::uint8_t* begin, const std::uint8_t* end);

class EmbeddedFiles {
 public:
  using FileMap = std::map<std::string, std::vector<std::uint8_t>>;

  // Inflates the stream and stores it under the name, replacing an entry of
  // that name. A stream that does not inflate completely adds nothing (an
  // entry already there is kept), so it reads as a missing file.
  void add(const char* name, const std::uint8_t* stream, std::size_t length);

  // The entry's bytes, or an empty sequence for an unknown name.
  const std::vector<std::uint8_t>& at(const std::string& name) const;
  // The bytes unchanged (NULs kept); "" for an unknown name.
  std::string getText(const std::string& name) const;
  // A copy of at(name).
  std::vector<std::uint8_t> getBytes(const std::string& name) const;

  // Writes every entry below the folder, in name order, and returns the names
  // written; an entry that cannot be written is left out and the rest go on.
  // Defined with the manual opener, which owns the file writing.
  std::vector<std::string> extractAll(const std::string& folder) const;

  const FileMap& files() const { return files_; }

 private:
  FileMap files_;
  std::vector<std::uint8_t> empty_;
};

// A new table filled from the streams the build stored, in table order.
std::unique_ptr<EmbeddedFiles> BuildResourceFiles();
std::unique_ptr<EmbeddedFiles> BuildManualFiles();
// The process-wide tables, built on the first call (thread-safe; a build
// that throws leaves the table to be built on the next call) and destroyed
// when the module unloads.
const EmbeddedFiles* GetResourceFiles();
const EmbeddedFiles* GetManualFiles();

}  // namespace halvex::vst
