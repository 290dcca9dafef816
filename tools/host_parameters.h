// The module's parameters as the controller shows them: titles, units, the
// words or range of each and its default, and "NAME=VALUE" assignments read
// through the controller's own text-to-value conversion.
#pragma once

#include <string>
#include <vector>

#include "host_session.h"
#include "vst3/ivsteditcontroller.h"

namespace orvanto::host {

struct ParameterEntry {
  Steinberg::Vst::ParamID tag = 0;
  std::string title, units;
  Steinberg::int32 steps = 0;
  std::vector<std::string> words;  // the text of each step, when it has steps
  std::string low, high;           // texts at both ends, when continuous
  std::string default_text;
};

std::vector<ParameterEntry> ReadParameters(Steinberg::Vst::IEditController& controller);

// The controller's text of a value, with the units after it.
std::string ShownValue(Steinberg::Vst::IEditController& controller, const ParameterEntry& entry, double normalized);

// "Off or On", "0 to 100 %".
std::string ValidValues(const ParameterEntry& entry);

// Finds the parameter by its title (ignoring case) and asks the controller
// for the value of the text. On failure the message lists what is valid.
bool ResolveSetting(Steinberg::Vst::IEditController& controller, const std::vector<ParameterEntry>& entries,
                    const std::string& assignment, Setting& setting, std::string& error);

// One line a parameter, runs of numbered titles alike in all else ("Track 0"
// to "Track 31") on one line.
std::string ParameterListing(const std::vector<ParameterEntry>& entries);

}  // namespace orvanto::host
