#include "halvex/vst/gui/embedded_files.h"

#include <zlib.h>

#include <limits>

#include "halvex/hidden.h"
#include "resources/stored_files.h"

namespace halvex::vst {
namespace {

constexpr std::size_t kMaxRatio = 20;

std::unique_ptr<EmbeddedFiles> BuildTable(const StoredTable& table) {
  auto files = std::make_unique<EmbeddedFiles>();
  for (std::size_t i = 0; i < table.count; ++i) {
    const StoredFile& file = table.files[i];
    const std::string name = DecodeString(file.name, file.name + file.name_words);
    files->add(name.c_str(), file.data, file.size);
  }
  return files;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecompressZlib(const std::uint8_t* begin, const std::uint8_t* end) {
  const std::size_t n = static_cast<std::size_t>(end - begin);
  if (n == 0 || n > std::numeric_limits<uLong>::max() / kMaxRatio) return std::nullopt;
  std::vector<std::uint8_t> bytes(n * kMaxRatio);
  uLongf length = static_cast<uLongf>(bytes.size());
  // zlib reports the bytes it wrote even when it fails; only a complete
  // stream (Z_OK: the Adler-32 trailer checked) is good.
  if (uncompress(bytes.data(), &length, begin, static_cast<uLong>(n)) != Z_OK) return std::nullopt;
  bytes.resize(length);
  bytes.shrink_to_fit();
  return bytes;
}

void EmbeddedFiles::add(const char* name, const std::uint8_t* stream, std::size_t length) {
  std::optional<std::vector<std::uint8_t>> bytes = DecompressZlib(stream, stream + length);
  if (!bytes) return;
  files_[name] = std::move(*bytes);
}

const std::vector<std::uint8_t>& EmbeddedFiles::at(const std::string& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? empty_ : found->second;
}

std::string EmbeddedFiles::getText(const std::string& name) const {
  const std::vector<std::uint8_t>& bytes = at(name);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> EmbeddedFiles::getBytes(const std::string& name) const { return at(name); }

std::unique_ptr<EmbeddedFiles> BuildResourceFiles() { return BuildTable(StoredResourceFiles()); }

std::unique_ptr<EmbeddedFiles> BuildManualFiles() { return BuildTable(StoredManualFiles()); }

const EmbeddedFiles* GetResourceFiles() {
  static const std::unique_ptr<EmbeddedFiles> files = BuildResourceFiles();
  return files.get();
}

const EmbeddedFiles* GetManualFiles() {
  static const std::unique_ptr<EmbeddedFiles> files = BuildManualFiles();
  return files.get();
}

}  // namespace halvex::vst
