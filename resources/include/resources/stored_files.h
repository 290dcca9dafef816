// The files embedded in the module as the build stored them: zlib streams in
// constant data, each under a hidden name (one 32-bit word a character, the
// encoding of halvex/hidden_key.h, NUL included). EmbeddedFiles inflates them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace halvex::vst {

struct StoredFile {
  const std::uint32_t* name;  // hidden words, ending with an encoded NUL
  std::size_t name_words;
  const unsigned char* data;  // zlib stream (RFC 1950)
  std::size_t size;           // stored bytes
};

struct StoredTable {
  const StoredFile* files;  // in the order the table adds them
  std::size_t count;
};

// Generated at build time from resources/.
StoredTable StoredResourceFiles();
StoredTable StoredManualFiles();

}  // namespace halvex::vst
