#include "host_options.h"

#include <cmath>
#include <cstdlib>

namespace orvanto::host {
namespace {

bool Number(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

bool WholeNumber(const std::string& text, int& value) {
  double number = 0.0;
  if (!Number(text, number) || number != std::floor(number) || std::fabs(number) > 1e9) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: orvanto-host [options] [track.wav ...]\n"
         "\n"
         "Renders up to 32 sound files, one a track, through the module (without files: a built-in\n"
         "multitrack) and writes to the output folder:\n"
         "  input-mix.wav      the plain sum of the tracks\n"
         "  processed-mix.wav  the module's output, in step with input-mix.wav and of the same length\n"
         "\n"
         "options:\n"
         "  --out DIR          the output folder, made if missing (default orvanto-out)\n"
         "  --set NAME=VALUE   sets a parameter by its title (any case) to a value in the units the\n"
         "                     module shows, e.g. --set Intensity=75 --set Output=Difference\n"
         "                     --set \"Track 3=Off\"; may be given many times\n"
         "  --list-params      lists the parameters with their values and defaults, and exits\n"
         "  --rate HZ          renders at HZ (default: the files' rate, or the highest of their rates\n"
         "                     when they differ; 48000 for the built-in tracks); files at another\n"
         "                     rate are resampled\n"
         "  --raw              keeps processed-mix.wav as the module gives it: it starts with the\n"
         "                     module's latency and is longer by it\n"
         "  --seconds S        length of the built-in tracks (default 8)\n"
         "  --block N          host block in samples, 16 to 8192 (default 512)\n"
         "  --module BUNDLE    the module's bundle folder (default: the one built with the host)\n"
         "  --help             this text\n"
         "\n"
         "Exit status: 0 when everything was rendered and written, 1 when something failed\n"
         "(a file, the module, a write), 2 for a wrong command line.\n";
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--module") {
      if (!value(options.module)) return false;
    } else if (arg == "--out") {
      if (!value(options.out)) return false;
      if (options.out.empty()) {
        error = "--out needs a folder";
        return false;
      }
    } else if (arg == "--set") {
      if (!value(text)) return false;
      options.sets.push_back(text);
    } else if (arg == "--seconds") {
      if (!value(text)) return false;
      if (!Number(text, options.seconds) || options.seconds <= 0 || options.seconds > 3600) {
        error = "--seconds takes a length above 0 and up to 3600, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--rate") {
      if (!value(text)) return false;
      if (!WholeNumber(text, options.rate) || options.rate < 8000 || options.rate > 384000) {
        error = "--rate takes a whole number of Hz from 8000 to 384000, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--block") {
      if (!value(text)) return false;
      if (!WholeNumber(text, options.block) || options.block < 16 || options.block > 8192) {
        error = "--block takes a whole number from 16 to 8192, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--list-params") {
      options.list_params = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) options.tracks.push_back(argv[i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      options.tracks.push_back(arg);
    }
  }
  if (options.tracks.size() > static_cast<std::size_t>(kMaxTracks)) {
    error = "at most " + std::to_string(kMaxTracks) + " tracks, not " + std::to_string(options.tracks.size());
    return false;
  }
  return true;
}

}  // namespace orvanto::host
