// The built-in layout as the editor applies it when it opens, read back
// from the style log: the entries without a widget and the tick labels'
// "radius"/"angle" are the only failures, and every widget is placed.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <picojson.h>

#include "chart/orvanto_chart.h"
#include "editor_test_support.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"

using namespace editor_test;

namespace {

// The editor with its style log written to a file.
class LoggedEditor : public orvanto::Editor {
 public:
  LoggedEditor(Steinberg::Vst::EditController* controller, std::string log_path)
      : orvanto::Editor(controller), log_path_(std::move(log_path)) {}
  std::string getStyleLogPath() override { return log_path_; }

 private:
  std::string log_path_;
};

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

using LayoutLogTest = EditorFixture;

TEST_F(LayoutLogTest, OpeningLogsOnlyTheMissingWidgetsAndTheTickLabelErrorsAndPlacesEveryWidget) {
  const std::string log_path =
      (std::filesystem::path(::testing::TempDir()) / "orvanto_layout_log_test.txt").string();
  std::filesystem::remove(log_path);
  view_->removed();
  view_->release();
  auto* logged = new LoggedEditor(controller_, log_path);
  view_ = logged;
  editor_ = logged;
  ASSERT_EQ(editor_->attachOffscreen(&window_), kResultOk);

  picojson::value sheet;
  ASSERT_EQ(picojson::parse(sheet, editor_->getDefaultStyle()), "");
  const picojson::object& entries = sheet.get<picojson::object>();
  EXPECT_EQ(entries.size(), 312u);

  std::set<std::string> widgets;
  for (const auto& [name, view] : editor_->views()) widgets.insert(name);
  ASSERT_EQ(widgets.size(), 201u);

  // Each line is "view.property = value" (an attempt), "view.property
  // message" (that property failed) or "view message" (the whole entry).
  const std::vector<std::string> lines = Lines(log_path);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), halvex::vst::StyleLogEnd());
  const std::string separator = halvex::vst::StyleLogSeparator();
  std::map<std::string, int> attempts;                          // per view
  std::map<std::string, std::set<std::string>> property_errors;  // view -> properties
  std::set<std::string> missing;
  int missing_lines = 0, property_error_lines = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const std::string subject = line.substr(0, space);
    const std::string rest = line.substr(space + 1);
    const std::size_t dot = subject.find('.');
    if (dot == std::string::npos) {
      EXPECT_EQ(rest, "map::at") << line;
      EXPECT_EQ(widgets.count(subject), 0u) << line;
      missing.insert(subject);
      ++missing_lines;
      continue;
    }
    const std::string view = subject.substr(0, dot);
    const std::string property = subject.substr(dot + 1);
    if (rest.rfind(separator, 0) == 0) {
      ++attempts[view];
      continue;
    }
    ++property_error_lines;
    EXPECT_TRUE(property == "radius" || property == "angle") << line;
    EXPECT_NE(view.find("_tick_label"), std::string::npos) << line;
    const std::string value = entries.at(view).get<picojson::object>().at(property).serialize();
    EXPECT_EQ(rest, "setProperty " + property + " " + value + " not found") << line;
    property_errors[view].insert(property);
  }

  EXPECT_EQ(missing_lines, 111);
  EXPECT_EQ(missing.size(), 111u);
  EXPECT_EQ(property_error_lines, 28);
  ASSERT_EQ(property_errors.size(), 14u);
  for (const auto& [view, properties] : property_errors) {
    EXPECT_EQ(properties, (std::set<std::string>{"angle", "radius"})) << view;
  }
  // Every entry is either missing or a widget, and each widget had every
  // property of its entry tried.
  for (const auto& [name, properties] : entries) {
    if (widgets.count(name) == 0) {
      EXPECT_EQ(missing.count(name), 1u) << name;
      continue;
    }
    EXPECT_EQ(attempts[name], static_cast<int>(properties.get<picojson::object>().size())) << name;
  }
  EXPECT_EQ(attempts.size(), 201u);

  // Placed: each widget's entry has the property that places a widget of
  // its kind, and the widget stands where that property says.
  auto point = [](const picojson::value& v) {
    const picojson::array& a = v.get<picojson::array>();
    return VSTGUI::CPoint(a.at(0).get<double>(), a.at(1).get<double>());
  };
  for (const auto& [name, view] : editor_->views()) {
    if (!entries.count(name)) continue;  // reported above
    const picojson::object& entry = entries.at(name).get<picojson::object>();
    auto placing = [&](const char* property) -> const picojson::value* {
      const auto found = entry.find(property);
      EXPECT_TRUE(found != entry.end()) << name << " has no " << property;
      return found == entry.end() ? nullptr : &found->second;
    };
    if (auto* knob = dynamic_cast<halvex::vst::MyKnob*>(view)) {
      if (const picojson::value* center = placing("center")) {
        EXPECT_EQ(knob->center(), point(*center)) << name;
      }
    } else if (auto* rect = dynamic_cast<halvex::vst::HXRect*>(view)) {
      if (const picojson::value* size = placing("size")) {
        const picojson::array& a = size->get<picojson::array>();
        EXPECT_EQ(rect->rect(), VSTGUI::CRect(a.at(0).get<double>(), a.at(1).get<double>(), a.at(2).get<double>(),
                                              a.at(3).get<double>()))
            << name;
      }
    } else if (auto* line = dynamic_cast<halvex::vst::HXLine*>(view)) {
      if (const picojson::value* path = placing("path")) {
        EXPECT_EQ(line->path().size(), path->get<picojson::array>().size()) << name;
      }
    } else if (auto* chart = dynamic_cast<halvex::vst::OrvantoChart*>(view)) {
      if (const picojson::value* left_top = placing("left_top")) {
        EXPECT_EQ(chart->leftTop(), point(*left_top)) << name;
      }
    } else if (dynamic_cast<halvex::vst::HXText*>(view) != nullptr) {
      // A text's box is aligned on its position: the position is on it.
      if (const picojson::value* position = placing("position")) {
        const VSTGUI::CPoint p = point(*position);
        const VSTGUI::CRect box = view->getViewSize();
        EXPECT_TRUE(box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom)
            << name << " at " << box.left << "," << box.top;
      }
    } else {
      ADD_FAILURE() << name << " is of no known kind";
    }
  }
  std::filesystem::remove(log_path);
}

}  // namespace
