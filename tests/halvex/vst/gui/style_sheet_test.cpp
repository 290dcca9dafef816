// Applying a style sheet: order, the log and its three levels of failure,
// text that does not parse, and the base view's "size" property.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "halvex/vst/gui/editor_style.h"
#include "vstgui/cview.h"

using halvex::vst::ApplyStyleSheet;
using halvex::vst::StyleLogEnd;
using halvex::vst::StyleLogSeparator;
using halvex::vst::StyleLogUnknownError;
using halvex::vst::ViewMap;

namespace {

// Records the properties it is given; "size" goes to the base view, "throw_*"
// throw values of other types.
class PropertyView : public VSTGUI::CView {
 public:
  PropertyView(std::vector<std::string>* log, std::string name)
      : VSTGUI::CView(VSTGUI::CRect(0, 0, 8, 8)), log_(log), name_(std::move(name)) {}

  void setProperty(const std::string& name, const picojson::value& value) override {
    log_->push_back(name_ + "." + name);
    if (name == "throw_int") throw 42;
    if (name == "throw_string") throw std::string("plain text");
    if (name == "p") return;
    VSTGUI::CView::setProperty(name, value);
  }
  void invalid() override {
    ++invalidations;
    VSTGUI::CView::invalid();
  }
  int invalidations = 0;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

std::string OutputPath(const std::string& file) {
  const char* output = std::getenv("HALVEX_TEST_OUTPUT");
  const std::string folder = output != nullptr ? output : ".";
  std::error_code ignored;  // (a folder that cannot be made fails the write that follows)
  std::filesystem::create_directories(folder, ignored);
  return folder + "/" + file;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string MessageOf(void (*thrower)()) {
  try {
    thrower();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

class StyleSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "v", "Z"}) {
      views_[name] = new PropertyView(&calls_, name);
    }
  }
  void TearDown() override {
    for (auto& [name, view] : views_) view->forget();
  }
  PropertyView& view(const std::string& name) { return *static_cast<PropertyView*>(views_.at(name)); }

  ViewMap views_;
  std::vector<std::string> calls_;
};

}  // namespace

TEST_F(StyleSheetTest, AppliesViewsAndPropertiesInByteOrderOfTheirNames) {
  const std::string log = ApplyStyleSheet(R"({"b": {"p": 1, "throw_string": 0}, "a": {"p": 2}, "Z": {"p": 3}})",
                                          views_, "");
  EXPECT_EQ(calls_, (std::vector<std::string>{"Z.p", "a.p", "b.p", "b.throw_string"}));
  const std::string sep = StyleLogSeparator();
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"Z.p " + sep + "3", "a.p " + sep + "2", "b.p " + sep + "1",
                                                  "b.throw_string " + sep + "0", "b.throw_string plain text",
                                                  StyleLogEnd()}));
}

TEST_F(StyleSheetTest, TextThatDoesNotParseAppliesNothingAndWritesNoLog) {
  const std::string log_path = OutputPath("style_unparsable.log");
  // The last one parses only up to a number no double holds; the parser
  // throws for it instead of reporting an error.
  const char* texts[] = {"", "{", "abc", R"({"v": {"size": [1e400, 0, 1, 1]}})"};
  for (const char* text : texts) {
    std::remove(log_path.c_str());
    EXPECT_EQ(ApplyStyleSheet(text, views_, log_path), "") << text;
    std::ifstream file(log_path);
    EXPECT_FALSE(file.good()) << text;
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(view("v").getViewSize(), VSTGUI::CRect(0, 0, 8, 8));
}

TEST_F(StyleSheetTest, ASheetThatIsNotAnObjectLogsOneLineAndTheEnd) {
  const std::string log_path = OutputPath("style_array.log");
  {
    std::ofstream old(log_path);
    old << "old content\nof an earlier run\nthree lines\n";
  }
  ApplyStyleSheet("[]", views_, log_path);
  std::ifstream file(log_path);
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<std::string> lines = Lines(text.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], MessageOf([] { picojson::value(picojson::array()).get<picojson::object>(); }));
  EXPECT_EQ(lines[1], StyleLogEnd());
}

TEST_F(StyleSheetTest, AMissingViewIsLoggedAndTheViewsAfterItAreApplied) {
  const std::string log =
      ApplyStyleSheet(R"({"ghost": {"p": 1}, "v": {"size": [10, 20, 110, 70]}, "b": 7})", views_, "");
  const std::string map_at = MessageOf([] { std::map<int, int>().at(0); });
  const std::string object_mismatch = MessageOf([] { picojson::value(7.0).get<picojson::object>(); });
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "b " + object_mismatch);  // a view whose value is not an object
  EXPECT_EQ(lines[1], "ghost " + map_at);
  EXPECT_EQ(lines[2], "v.size " + StyleLogSeparator() + "[10,20,110,70]");
  EXPECT_EQ(lines[3], StyleLogEnd());
  EXPECT_EQ(view("v").getViewSize(), VSTGUI::CRect(10, 20, 110, 70));
}

TEST_F(StyleSheetTest, SizeMovesTheViewOnlyWhenItChanges) {
  PropertyView& v = view("v");
  ApplyStyleSheet(R"({"v": {"size": [10, 20, 110, 70, "ignored"]}})", views_, "");
  EXPECT_EQ(v.getViewSize(), VSTGUI::CRect(10, 20, 110, 70));
  const int invalidations = v.invalidations;
  EXPECT_GT(invalidations, 0);
  ApplyStyleSheet(R"({"v": {"size": [10, 20, 110, 70]}})", views_, "");
  EXPECT_EQ(v.invalidations, invalidations);

  const std::string log = ApplyStyleSheet(R"({"v": {"size": [1, 2, 3]}})", views_, "");
  const std::string range = MessageOf([] { std::vector<int>(3).at(3); });
  EXPECT_EQ(Lines(log)[1], "v.size " + range);
  EXPECT_EQ(v.getViewSize(), VSTGUI::CRect(10, 20, 110, 70));

  const std::string type_log = ApplyStyleSheet(R"({"v": {"size": [1, 2, 3, "4"]}})", views_, "");
  const std::string mismatch = MessageOf([] { picojson::value(std::string("4")).get<double>(); });
  EXPECT_EQ(Lines(type_log)[1], "v.size " + mismatch);
  EXPECT_EQ(v.getViewSize(), VSTGUI::CRect(10, 20, 110, 70));
}

TEST_F(StyleSheetTest, UnknownPropertiesAndOddExceptionsAreLoggedAndSkipped) {
  const std::string log = ApplyStyleSheet(R"({"v": {"foo": true, "p": 0, "throw_int": [1, 2.5]}})", views_, "");
  const std::string sep = StyleLogSeparator();
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"v.foo " + sep + "true", "v.foo setProperty foo true not found",
                                                  "v.p " + sep + "0", "v.throw_int " + sep + "[1,2.5]",
                                                  "v.throw_int " + StyleLogUnknownError(), StyleLogEnd()}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"v.foo", "v.p", "v.throw_int"}));
}

TEST(ViewPropertyHook, BaseViewKnowsOnlySize) {
  auto* view = new VSTGUI::CView(VSTGUI::CRect(0, 0, 8, 8));
  try {
    view->setProperty("color", picojson::value(picojson::array{picojson::value(1.0)}));
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "setProperty color [1] not found");
  }
  EXPECT_THROW(view->setProperty("size", picojson::value(1.0)), std::runtime_error);
  view->forget();
}
