#include "controller/state_members.h"

#include "halvex/hidden.h"

namespace orvanto::controller_detail {

std::string StateVersionKey() { return HX_TEXT("version"); }

std::string StateWriterKey() { return HX_TEXT("writer"); }

picojson::object MigrateState(picojson::object object) {
  const auto it = object.find("version");
  if (it != object.end() && it->second.is<double>()) {
    [[maybe_unused]] const double version = it->second.get<double>();
  }
  return object;
}

}  // namespace orvanto::controller_detail
