#include "halvex/vst/gui/embedded_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resources/stored_files.h"

namespace halvex::vst {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
  out.resize(size);
  return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void Add(EmbeddedFiles& files, const char* name, const Bytes& stream) {
  files.add(name, stream.data(), stream.size());
}

// First in this binary, so the threads race for the first build.
TEST(BuiltInTables, ConcurrentFirstCallsShareOneTable) {
  const EmbeddedFiles* seen[4] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&seen, i] { seen[i] = GetResourceFiles(); });
  for (std::thread& t : threads) t.join();
  for (const EmbeddedFiles* p : seen) EXPECT_EQ(p, GetResourceFiles());
  EXPECT_NE(GetResourceFiles(), GetManualFiles());
}

TEST(EmbeddedFiles, LookupIsExactAndUnknownNamesAreEmpty) {
  EmbeddedFiles files;
  Add(files, "images/Knob.png", Compress(Text("png bytes")));
  Add(files, "page.html", Compress(Text("<html>")));
  EXPECT_EQ(files.getText("images/Knob.png"), "png bytes");
  EXPECT_EQ(files.getBytes("page.html"), Text("<html>"));
  for (const char* name : {"images/knob.png", "IMAGES/Knob.png", "images\\Knob.png", "Knob.png", "", "page.html "}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(files.at(name).empty());
    EXPECT_TRUE(files.getBytes(name).empty());
    EXPECT_EQ(files.getText(name), "");
  }
}

TEST(EmbeddedFiles, SecondAddOfANameWins) {
  EmbeddedFiles files;
  Add(files, "a", Compress(Text("first")));
  Add(files, "a", Compress(Text("second, longer")));
  EXPECT_EQ(files.getText("a"), "second, longer");
  EXPECT_EQ(files.files().size(), 1u);
}

TEST(EmbeddedFiles, TextKeepsEveryByte) {
  const Bytes binary = {0x89, 'P', 'N', 'G', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0};
  EmbeddedFiles files;
  Add(files, "x.png", Compress(binary));
  const std::string text = files.getText("x.png");
  EXPECT_EQ(text.size(), binary.size());
  EXPECT_EQ(Bytes(text.begin(), text.end()), binary);
  // An empty file is an entry too.
  Add(files, "empty", Compress({}));
  EXPECT_EQ(files.files().count("empty"), 1u);
  EXPECT_TRUE(files.at("empty").empty());
}

TEST(EmbeddedFiles, StreamsThatDoNotInflateCompletelyGiveNoEntry) {
  Bytes data(5000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 7919) % 251);
  const Bytes good = Compress(data);
  ASSERT_EQ(DecompressZlib(good.data(), good.data() + good.size()), data);

  Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes bad_checksum = good;
  bad_checksum.back() ^= 0x01;
  Bytes bad_middle = good;
  bad_middle[bad_middle.size() / 2] ^= 0xFF;
  Bytes short_trailer(good.begin(), good.end() - 1);
  const Bytes junk = Text("this is not a zlib stream at all");
  // 200,000 equal bytes squeeze far below a twentieth of their size.
  const Bytes too_large = Compress(Bytes(200000, 'a'));
  ASSERT_GT(200000u, 0u + too_large.size() * 20);

  struct Case {
    const char* what;
    Bytes stream;
  };
  const Case cases[] = {{"truncated", truncated},     {"checksum", bad_checksum}, {"corrupt", bad_middle},
                        {"short trailer", short_trailer}, {"junk", junk},        {"empty", {}},
                        {"beyond 20 times", too_large}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecompressZlib(c.stream.data(), c.stream.data() + c.stream.size()).has_value());
    EmbeddedFiles files;
    Add(files, "kept", Compress(Text("old")));
    EXPECT_NO_THROW(Add(files, "new", c.stream));
    EXPECT_NO_THROW(Add(files, "kept", c.stream));
    EXPECT_EQ(files.files().count("new"), 0u);
    EXPECT_TRUE(files.at("new").empty());
    EXPECT_EQ(files.getText("kept"), "old");
  }
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ManifestLine {
  std::string table, name, file;
};

std::vector<ManifestLine> Manifest() {
  std::ifstream in(HALVEX_RESOURCE_MANIFEST);
  EXPECT_TRUE(in.good()) << HALVEX_RESOURCE_MANIFEST;
  std::vector<ManifestLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    ManifestLine m;
    std::getline(fields, m.table, '\t');
    std::getline(fields, m.name, '\t');
    std::getline(fields, m.file);
    lines.push_back(m);
  }
  return lines;
}

TEST(BuiltInTables, EveryEntryInflatesToItsFileWithinTwentyTimes) {
  const EmbeddedFiles* resources = GetResourceFiles();
  const EmbeddedFiles* manual = GetManualFiles();
  std::set<std::string> resource_names;
  std::set<std::string> manual_names;
  for (const ManifestLine& m : Manifest()) {
    SCOPED_TRACE(m.name);
    const EmbeddedFiles* table = m.table == "resource" ? resources : manual;
    (m.table == "resource" ? resource_names : manual_names).insert(m.name);
    EXPECT_EQ(table->at(m.name), ReadFile(m.file));
  }
  // Nothing more and nothing less than the build meant to embed.
  std::set<std::string> held;
  for (const auto& entry : resources->files()) held.insert(entry.first);
  EXPECT_EQ(held, resource_names);
  held.clear();
  for (const auto& entry : manual->files()) held.insert(entry.first);
  EXPECT_EQ(held, manual_names);

  for (const StoredTable& table : {StoredResourceFiles(), StoredManualFiles()}) {
    for (std::size_t i = 0; i < table.count; ++i) {
      const StoredFile& file = table.files[i];
      EXPECT_TRUE(DecompressZlib(file.data, file.data + file.size).has_value()) << "entry " << i;
    }
  }
}

std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

TEST(BuiltInTables, FontAndImagesAreWhatTheEditorAsksFor) {
  const EmbeddedFiles* resources = GetResourceFiles();
  const Bytes& font = resources->at("Courier Prime Code.ttf");
  ASSERT_GE(font.size(), 4u);
  // TrueType outlines (sfnt version 1.0), as GDI+ draws them; not "OTTO".
  EXPECT_EQ(std::string(font.begin(), font.begin() + 4), std::string("\0\1\0\0", 4));

  struct Image {
    const char* name;
    std::uint32_t width, height;
    std::uint8_t colour_type;  // 6 RGBA, 2 RGB
  };
  for (const Image& image : {Image{"knob.png", 64, 64, 6}, Image{"white.png", 32, 32, 2}}) {
    SCOPED_TRACE(image.name);
    const Bytes& png = resources->at(image.name);
    ASSERT_GE(png.size(), 26u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), image.width);
    EXPECT_EQ(BigEndian32(png, 20), image.height);
    EXPECT_EQ(png[24], 8);  // bit depth
    EXPECT_EQ(png[25], image.colour_type);
  }
}

}  // namespace
}  // namespace halvex::vst
