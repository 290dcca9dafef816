#include "host_parameters.h"

#include <cctype>

#include "vst3/ustring.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace orvanto::host {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::string TextOf(IEditController& controller, ParamID tag, double normalized) {
  String128 text{};
  if (controller.getParamStringByValue(tag, normalized, text) != kResultOk) return "?";
  return Utf8FromString16(text);
}

std::string WithUnits(const std::string& text, const std::string& units) {
  return units.empty() ? text : text + " " + units;
}

// "Dry, Mix, Difference or Unmasked".
std::string Alternatives(const std::vector<std::string>& words, const char* last_joint) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? last_joint : ", ";
    list += words[i];
  }
  return list;
}

// A title ending in a number: the part before it, or empty.
std::string NumberedStem(const std::string& title, int& number) {
  std::size_t digits = title.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(title[digits - 1]))) --digits;
  if (digits == title.size() || digits == 0) return "";
  number = std::stoi(title.substr(digits));
  return title.substr(0, digits);
}

}  // namespace

std::vector<ParameterEntry> ReadParameters(IEditController& controller) {
  std::vector<ParameterEntry> entries;
  const int32 count = controller.getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    if (controller.getParameterInfo(i, info) != kResultOk) continue;
    ParameterEntry entry;
    entry.tag = info.id;
    entry.title = Utf8FromString16(info.title);
    entry.units = Utf8FromString16(info.units);
    entry.steps = info.stepCount;
    if (entry.steps > 0) {
      for (int32 k = 0; k <= entry.steps; ++k) {
        entry.words.push_back(TextOf(controller, info.id, static_cast<double>(k) / entry.steps));
      }
    } else {
      entry.low = TextOf(controller, info.id, 0.0);
      entry.high = TextOf(controller, info.id, 1.0);
    }
    entry.default_text = ShownValue(controller, entry, info.defaultNormalizedValue);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string ShownValue(IEditController& controller, const ParameterEntry& entry, double normalized) {
  return WithUnits(TextOf(controller, entry.tag, normalized), entry.units);
}

std::string ValidValues(const ParameterEntry& entry) {
  if (entry.steps > 0) return Alternatives(entry.words, " or ");
  return entry.low + " to " + WithUnits(entry.high, entry.units);
}

bool ResolveSetting(IEditController& controller, const std::vector<ParameterEntry>& entries,
                    const std::string& assignment, Setting& setting, std::string& error) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) {
    error = "--set takes NAME=VALUE, not \"" + assignment + "\"";
    return false;
  }
  const std::string name = Trimmed(assignment.substr(0, equals));
  const std::string value = Trimmed(assignment.substr(equals + 1));
  const ParameterEntry* found = nullptr;
  for (const ParameterEntry& entry : entries) {
    if (Lower(entry.title) == Lower(name)) found = &entry;
  }
  if (found == nullptr) {
    error = "no parameter is called \"" + name + "\"; the parameters are:\n" + ParameterListing(entries);
    return false;
  }
  String128 text{};
  CopyUtf8ToString16(value.c_str(), text);
  ParamValue normalized = 0.0;
  if (value.empty() || controller.getParamValueByString(found->tag, text, normalized) != kResultOk ||
      !(normalized >= 0.0 && normalized <= 1.0)) {
    error = found->title + " takes " + ValidValues(*found) + ", not \"" + value + "\"";
    return false;
  }
  setting.tag = found->tag;
  setting.normalized = normalized;
  return true;
}

std::string ParameterListing(const std::vector<ParameterEntry>& entries) {
  std::string listing;
  auto line = [&listing](const std::string& title, const ParameterEntry& entry) {
    std::string name = "  " + title;
    if (name.size() < 24) name.resize(24, ' ');
    listing += name + " " + ValidValues(entry) + " (default " + entry.default_text + ")\n";
  };
  for (std::size_t i = 0; i < entries.size();) {
    int first = 0;
    const std::string stem = NumberedStem(entries[i].title, first);
    std::size_t j = i + 1;
    int last = first;
    while (!stem.empty() && j < entries.size()) {
      int number = 0;
      const ParameterEntry& a = entries[i];
      const ParameterEntry& b = entries[j];
      if (NumberedStem(b.title, number) != stem || number != last + 1 || ValidValues(a) != ValidValues(b) ||
          a.default_text != b.default_text) {
        break;
      }
      last = number;
      ++j;
    }
    if (j - i > 1) {
      line(entries[i].title + " to " + entries[j - 1].title, entries[i]);
    } else {
      line(entries[i].title, entries[i]);
    }
    i = j;
  }
  return listing;
}

}  // namespace orvanto::host
