#include "halvex/vst/gui/editor_style.h"

#include <exception>
#include <fstream>
#include <stdexcept>

#include <picojson.h>

#include "halvex/hidden.h"
#include "vstgui/cview.h"

namespace halvex::vst {
namespace {

// The message of the exception being handled.
std::string CurrentMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (const std::string& s) {
    return s;
  } catch (...) {
    return StyleLogUnknownError();
  }
}

void ApplyView(const std::string& view_name, const picojson::value& properties, const ViewMap& views,
               std::string& log) {
  VSTGUI::CView* view = views.at(view_name);
  const picojson::object& members = properties.get<picojson::object>();
  const std::string separator = StyleLogSeparator();
  for (const auto& [name, value] : members) {
    log += view_name + "." + name + " " + separator + value.serialize() + "\n";
    try {
      view->setProperty(name, value);
    } catch (...) {
      log += view_name + "." + name + " " + CurrentMessage() + "\n";
    }
  }
}

}  // namespace

std::string StyleLogSeparator() { return HX_TEXT("= "); }
std::string StyleLogUnknownError() { return HX_TEXT("unknown error"); }
std::string StyleLogEnd() { return HX_TEXT("end of style"); }

std::string ApplyStyleSheet(const std::string& text, const ViewMap& views, const std::string& log_path) {
  picojson::value sheet;
  try {
    // The parser reports most faults as an error text, but throws for a
    // number that does not fit a double; both mean the text is not a sheet.
    if (!picojson::parse(sheet, text).empty()) return std::string();
  } catch (...) {
    return std::string();
  }

  std::string log;
  try {
    const picojson::object& members = sheet.get<picojson::object>();
    for (const auto& [view_name, properties] : members) {
      try {
        ApplyView(view_name, properties, views, log);
      } catch (...) {
        log += view_name + " " + CurrentMessage() + "\n";
      }
    }
  } catch (...) {
    log += CurrentMessage() + "\n";
  }
  log += StyleLogEnd() + "\n";

  if (!log_path.empty()) {
    std::ofstream file(log_path, std::ios::out | std::ios::trunc);
    if (file) file << log;
  }
  return log;
}

}  // namespace halvex::vst
