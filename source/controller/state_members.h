// The two members the state stream carries besides the parameters, and the
// hook every loaded state object passes through. The processor writes the
// same keys; readers ignore both members.
#pragma once

#include <picojson.h>

#include <string>

namespace orvanto::controller_detail {

std::string StateVersionKey();  // number member, value 2
std::string StateWriterKey();   // string member, the writer's own text
// Looks the member "version" up; returns the object unchanged.
picojson::object MigrateState(picojson::object object);

}  // namespace orvanto::controller_detail
