#include "support/json.h"

#include <stdexcept>

namespace halvex::test {

picojson::value ParseJson(const std::string& text) {
  picojson::value value;
  const std::string error = picojson::parse(value, text);
  if (!error.empty()) throw std::invalid_argument(text + ": " + error);
  return value;
}

}  // namespace halvex::test
