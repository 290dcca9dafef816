// The editor's style sheet: a JSON object from view name to an object from
// property name to a JSON value, applied through each view's setProperty.
#pragma once

#include <map>
#include <string>

namespace VSTGUI {
class CView;
}

namespace halvex::vst {

using ViewMap = std::map<std::string, VSTGUI::CView*>;

// Applies the style text to the named views, both levels in byte order of the
// names, and returns the log: one line per attempt and per failure, then a
// closing line. A failing property, a missing view or a sheet that is not an
// object is logged and skipped. Text that does not parse (including numbers
// the parser cannot hold, which it reports by throwing) applies nothing and
// gives an empty log. When log_path is not empty and the text parsed, the log
// replaces that file's content; a file that cannot be written is skipped.
std::string ApplyStyleSheet(const std::string& text, const ViewMap& views, const std::string& log_path);

// The fixed texts of the log, for tests and tools that read it.
std::string StyleLogSeparator();
std::string StyleLogUnknownError();
std::string StyleLogEnd();

}  // namespace halvex::vst
