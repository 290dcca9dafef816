// Build-time generator of hidden-text tables: reads lines of
//   narrow <name> <text>      or      wide <name> <text>
// (the text runs to the end of the line, UTF-8, with \n \t \\ and \xHH escapes;
// '#' starts a comment line) and writes a header of constexpr word arrays
// that DecodeString / DecodeWString turn back into the texts.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "halvex/hidden_key.h"
#include "halvex/text_conversion.h"

namespace {

bool Unescape(const std::string& in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out.push_back(in[i]);
      continue;
    }
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      case 's': out.push_back(' '); break;
      case 'x': {
        if (i + 2 >= in.size()) return false;
        const std::string hex = in.substr(i + 1, 2);
        if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
          return false;
        }
        out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool ValidName(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: halvex_hide <input> <output header> <namespace>\n";
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::cerr << "halvex_hide: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream header;
  header << "// Generated from " << argv[1] << " at build time; do not edit.\n"
         << "#pragma once\n\n#include \"halvex/hidden.h\"\n\nnamespace " << argv[3] << " {\n\n";
  std::string line;
  int line_number = 0;
  while (std::getline(input, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    std::string name;
    fields >> kind >> name;
    std::string raw;
    std::getline(fields, raw);
    if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
    std::string text;
    if ((kind != "narrow" && kind != "wide") || !ValidName(name) || !Unescape(raw, text)) {
      std::cerr << argv[1] << ":" << line_number << ": bad line\n";
      return 1;
    }
    std::vector<std::uint32_t> units;
    if (kind == "narrow") {
      for (char c : text) units.push_back(static_cast<unsigned char>(c));
    } else {
      try {
        for (wchar_t c : halvex::Utf8ToWide(text)) units.push_back(static_cast<std::uint32_t>(c) & 0xFFFFu);
      } catch (const std::exception&) {
        std::cerr << argv[1] << ":" << line_number << ": not UTF-8\n";
        return 1;
      }
    }
    units.push_back(0);  // the terminating NUL is stored hidden as well
    header << "inline constexpr ::halvex::HiddenText<" << units.size() << "> " << name << "{{{";
    for (std::size_t i = 0; i < units.size(); ++i) {
      char word[16];
      std::snprintf(word, sizeof word, "0x%08Xu", halvex::EncodeHiddenUnit(units[i], i));
      header << (i == 0 ? "" : ", ") << word;
    }
    header << "}}};\n";
  }
  header << "\n}  // namespace " << argv[3] << "\n";
  // Written only when changed, so dependants are not rebuilt needlessly.
  std::ifstream old(argv[2], std::ios::binary);
  std::ostringstream old_text;
  old_text << old.rdbuf();
  if (old && old_text.str() == header.str()) return 0;
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << header.str();
  return output ? 0 : 1;
}
