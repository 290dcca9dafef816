// The progress line of a long render, for a person watching a terminal.
#pragma once

#include <cstddef>
#include <string>

namespace orvanto::host {

class Progress {
 public:
  // Nothing is ever shown when not enabled (output not a terminal); a render
  // shorter than delay_seconds of wall time shows nothing either.
  explicit Progress(bool enabled, double delay_seconds = 2.0) : enabled_(enabled), delay_(delay_seconds) {}

  // The line to show now ("\r" first, so it overwrites the last), or empty.
  std::string Update(std::size_t done, std::size_t total, int rate, double wall_seconds);
  // Clears a shown line; empty when none was shown.
  std::string Finish();

 private:
  bool enabled_;
  double delay_;
  double last_shown_ = -1.0;
  std::size_t width_ = 0;
};

}  // namespace orvanto::host
