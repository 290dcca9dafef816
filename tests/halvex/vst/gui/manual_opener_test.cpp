#include "halvex/vst/gui/manual_opener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "halvex/vst/gui/embedded_files.h"
#include "win32/files.h"
#include "win32/locale.h"
#include "win32/shell.h"

namespace halvex::vst {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void Add(EmbeddedFiles& files, const std::string& name, const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes stream(size);
  ASSERT_EQ(compress2(stream.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
  files.add(name.c_str(), stream.data(), size);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A manual table like the built-in one: pages at the top, pictures below.
EmbeddedFiles SmallManual() {
  EmbeddedFiles files;
  Add(files, "images/01-editor.png", Text("png one"));
  Add(files, "images/02-sender.png", Text("png two"));
  Add(files, "manual-ja.html", Text("<html lang=ja>"));
  Add(files, "manual.html", Text("<html lang=en>"));
  return files;
}

class ManualOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/manual_opener_testXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    system_.temp_folder = [this] { return root_.string() + "/"; };
    system_.language = [this] { return language_; };
    system_.open_document = [this](const std::string& path) { opened_.push_back(path); };
    system_.name_char = [this] { return NextNameChar(); };
  }
  void TearDown() override { fs::remove_all(root_); }

  // Names drawn in turn: "aaaa...", "bbbb...", ...
  char NextNameChar() {
    const char c = static_cast<char>('a' + drawn_ / 32);
    ++drawn_;
    return c;
  }
  static std::string NameOf(char c) { return std::string(32, c); }
  std::vector<fs::path> Folders() const {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root_)) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
  }

  fs::path root_;
  int language_ = 1033;
  int drawn_ = 0;
  std::vector<std::string> opened_;
  ManualSystem system_;
};

TEST_F(ManualOpenerTest, OpensThePageOfTheUsersLanguage) {
  const EmbeddedFiles files = SmallManual();
  struct Case {
    int language;
    const char* page;
  };
  for (const Case& c : {Case{1041, "manual-ja.html"}, Case{1033, "manual.html"}, Case{2052, "manual.html"},
                        Case{0, "manual.html"}}) {
    SCOPED_TRACE(c.language);
    language_ = c.language;
    opened_.clear();
    const std::string document = OpenManual(files, system_);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], document);
    EXPECT_EQ(fs::path(document).filename(), c.page);
    EXPECT_EQ(fs::path(document).parent_path().parent_path(), root_);
    EXPECT_EQ(Read(document), c.language == 1041 ? "<html lang=ja>" : "<html lang=en>");
  }
}

TEST_F(ManualOpenerTest, EveryCallWritesEveryEntryIntoAFolderOfItsOwn) {
  const EmbeddedFiles files = SmallManual();
  OpenManual(files, system_);
  OpenManual(files, system_);
  const std::vector<fs::path> folders = Folders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].filename(), NameOf('a'));
  EXPECT_EQ(folders[1].filename(), NameOf('b'));
  for (const fs::path& folder : folders) {
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const auto& [name, bytes] : files.files()) {
      SCOPED_TRACE(name);
      EXPECT_EQ(Read(folder / name), std::string(bytes.begin(), bytes.end()));
    }
  }
}

TEST_F(ManualOpenerTest, NestedEntriesMakeTheirFoldersAndEmptyEntriesEmptyFiles) {
  EmbeddedFiles files;
  Add(files, "a/b/c/deep.txt", Text("deep"));
  Add(files, "a/b/side.txt", Text("side"));
  Add(files, "empty.txt", {});
  Add(files, "manual.html", Text("page"));
  ASSERT_FALSE(OpenManual(files, system_).empty());
  const fs::path folder = root_ / NameOf('a');
  EXPECT_EQ(Read(folder / "a/b/c/deep.txt"), "deep");
  EXPECT_EQ(Read(folder / "a/b/side.txt"), "side");
  ASSERT_TRUE(fs::exists(folder / "empty.txt"));
  EXPECT_EQ(fs::file_size(folder / "empty.txt"), 0u);
}

TEST_F(ManualOpenerTest, ATakenNameIsDrawnAgainAndNeverWrittenThrough) {
  // Another user's folder, and a link, under the first two names drawn.
  fs::create_directory(root_ / NameOf('a'));
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, root_ / NameOf('b'));
  const std::string document = OpenManual(SmallManual(), system_);
  EXPECT_EQ(fs::path(document).parent_path(), root_ / NameOf('c'));
  EXPECT_TRUE(fs::is_empty(root_ / NameOf('a')));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  ASSERT_EQ(opened_.size(), 1u);
}

TEST_F(ManualOpenerTest, GivesUpWhenEveryNameIsTaken) {
  system_.name_char = [] { return 'z'; };
  fs::create_directory(root_ / NameOf('z'));
  EXPECT_EQ(OpenManual(SmallManual(), system_), "");
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(fs::is_empty(root_ / NameOf('z')));
}

TEST_F(ManualOpenerTest, PlantedLinksAndFoldersAreNotWrittenThrough) {
  const fs::path target = root_ / "target.txt";
  { std::ofstream(target) << "theirs"; }
  const fs::path folder = root_ / "folder";
  fs::create_directory(folder);
  fs::create_symlink(target, folder / "manual.html");
  EXPECT_FALSE(WriteFileCreatingFolders(folder.string(), "manual.html", Text("ours")));
  EXPECT_EQ(Read(target), "theirs");
  // A planted subfolder (here a link to another folder) is not entered.
  const fs::path other = root_ / "other";
  fs::create_directory(other);
  fs::create_directory_symlink(other, folder / "images");
  EXPECT_FALSE(WriteFileCreatingFolders(folder.string(), "images/x.png", Text("ours")));
  EXPECT_TRUE(fs::is_empty(other));
  fs::create_directory(folder / "real");
  EXPECT_FALSE(WriteFileCreatingFolders(folder.string(), "real/x.png", Text("ours")));
  EXPECT_TRUE(fs::is_empty(folder / "real"));
}

TEST_F(ManualOpenerTest, NamesThatLeaveTheFolderAreRefused) {
  const fs::path folder = root_ / "folder";
  fs::create_directory(folder);
  for (const char* name : {"/etc/x", "../x", "images/../../x", "a/../b", "\\x", "c:x", "", "/"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WriteFileCreatingFolders(folder.string(), name, Text("x")));
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(ManualOpenerTest, NothingIsLaunchedWithoutThePage) {
  EmbeddedFiles files;
  Add(files, "images/01-editor.png", Text("png"));
  Add(files, "manual-ja.html", Text("ja only"));
  EXPECT_EQ(OpenManual(files, system_), "");
  EXPECT_TRUE(opened_.empty());
  // The pictures still went out.
  EXPECT_EQ(Read(root_ / NameOf('a') / "images/01-editor.png"), "png");
}

TEST_F(ManualOpenerTest, AShortWriteLeavesNoPartialFile) {
  const fs::path folder = root_ / "folder";
  fs::create_directory(folder);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writes past 16 bytes fail with EFBIG instead of raising SIGXFSZ.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = WriteFileCreatingFolders(folder.string(), "big.bin", Bytes(4096, 7));
    _exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(folder / "big.bin"));
}

// Looks in /proc rather than waiting, which would reap the child itself.
bool HasZombieChild() {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = Read(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat.c_str() + close + 2, "%c %d", &state, &parent) == 2 && parent == getpid() &&
        state == 'Z') {
      return true;
    }
  }
  return false;
}

// The real system calls behind the default opener.
class ManualSystemTest : public ManualOpenerTest {
 protected:
  void SetUp() override {
    ManualOpenerTest::SetUp();
    for (const char* name : {"TMPDIR", "PATH", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    ManualOpenerTest::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ManualSystemTest, TempPathFollowsTmpdirAndKeepsWin32sContract) {
  setenv("TMPDIR", "/var/tmp/x", 1);
  char buffer[261];
  EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 11u);
  EXPECT_STREQ(buffer, "/var/tmp/x/");
  EXPECT_EQ(GetTempPathA(5, buffer), 12u);  // too small: the size needed
  for (const char* value : {"", "relative/dir"}) {
    setenv("TMPDIR", value, 1);
    EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 5u);
    EXPECT_STREQ(buffer, "/tmp/");
  }
  unsetenv("TMPDIR");
  EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 5u);
}

TEST_F(ManualSystemTest, TmpdirAtAFileWritesNothing) {
  const fs::path file = root_ / "a-file";
  { std::ofstream(file) << "x"; }
  setenv("TMPDIR", file.c_str(), 1);
  ManualSystem system = DefaultManualSystem();
  system.open_document = [this](const std::string& path) { opened_.push_back(path); };
  EXPECT_EQ(OpenManual(SmallManual(), system), "");
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(Read(file), "x");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(ManualSystemTest, LanguageComesFromTheLocaleVariablesInGettextsOrder) {
  struct Case {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    int id;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 1041},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", 1033},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", 1031},
      {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", 1041},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", 1033},
      {"ja:en", "en_US.UTF-8", nullptr, nullptr, 1041},
      {"", nullptr, nullptr, "ja_JP", 1041},
      {nullptr, nullptr, nullptr, "C", 1033},
      {nullptr, nullptr, nullptr, nullptr, 1033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-"));
    const std::pair<const char*, const char*> vars[] = {
        {"LANGUAGE", c.language}, {"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}};
    for (const auto& [name, value] : vars) {
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    }
    EXPECT_EQ(GetUserDefaultLangID(), c.id);
  }
}

TEST_F(ManualSystemTest, TheShellOpenerGetsThePathAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open on PATH records its arguments, one per line.
  const fs::path bin = root_ / "bin";
  fs::create_directory(bin);
  const fs::path log = root_ / "args.log";
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log.string() << ".tmp'\n"
           << "mv '" << log.string() << ".tmp' '" << log.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  const std::string file = (root_ / "a page; touch pwned $(touch pwned2).html").string();
  const std::intptr_t result =
      reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, nullptr, file.c_str(), nullptr, nullptr, SW_SHOW));
  EXPECT_GT(result, 32);
  for (int i = 0; i < 500 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read(log), file + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
  // Only opening is offered, and an option-like name is not passed on.
  EXPECT_LE(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "print", file.c_str(), nullptr, nullptr, 5)), 32);
  EXPECT_LE(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, nullptr, "--help", nullptr, nullptr, 5)), 32);
  // The child was reaped: no zombie stays behind.
  bool zombie = true;
  for (int i = 0; i < 200 && zombie; ++i) {
    zombie = HasZombieChild();
    if (zombie) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(zombie);
}

}  // namespace
}  // namespace halvex::vst
