// JSON values written as text in tests.
#pragma once

#include <picojson.h>

#include <string>

namespace halvex::test {

// The value of a JSON text; throws std::invalid_argument (naming the text and
// the parse error) when it is not valid JSON.
picojson::value ParseJson(const std::string& text);

}  // namespace halvex::test
