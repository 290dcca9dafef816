// Stored streams of any bytes: the inflation the embedded tables use, with
// its 20-fold bound, and a table entry made from them.
#include <cstdlib>

#include "halvex/vst/gui/embedded_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = halvex::vst::DecompressZlib(data, data + size);
  if (bytes && bytes->size() > 20 * size) std::abort();
  halvex::vst::EmbeddedFiles files;
  files.add("entry", data, size);
  if (files.getText("entry").size() != (bytes ? bytes->size() : 0)) std::abort();
  return 0;
}
