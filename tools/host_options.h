// The offline host's command line.
#pragma once

#include <string>
#include <vector>

namespace orvanto::host {

constexpr int kMaxTracks = 32;

struct Options {
  std::string module;
  std::string out = "orvanto-out";
  double seconds = 8.0;  // length of the built-in tracks
  int rate = 0;          // 0: the files' own rate (48000 for the built-in tracks)
  int block = 512;
  bool raw = false;      // keep the output's latency
  bool list_params = false;
  bool help = false;
  std::vector<std::string> sets;  // NAME=VALUE, in the order given
  std::vector<std::string> tracks;
};

// False with a reason on a bad command line (exit code 2).
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

std::string UsageText();

}  // namespace orvanto::host
