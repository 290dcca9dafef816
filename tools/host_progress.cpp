#include "host_progress.h"

#include <cstdio>

namespace orvanto::host {

std::string Progress::Update(std::size_t done, std::size_t total, int rate, double wall_seconds) {
  if (!enabled_ || wall_seconds < delay_ || total == 0 || rate <= 0) return "";
  // Four updates a second are enough to read.
  if (last_shown_ >= 0.0 && wall_seconds - last_shown_ < 0.25 && done < total) return "";
  last_shown_ = wall_seconds;
  const double audio = static_cast<double>(done) / rate;
  char text[160];
  std::snprintf(text, sizeof(text), "rendering: %3.0f%%, %.1f of %.1f s, %.1fx real time",
                100.0 * static_cast<double>(done) / static_cast<double>(total), audio,
                static_cast<double>(total) / rate, wall_seconds > 0.0 ? audio / wall_seconds : 0.0);
  std::string line = text;
  // Pad over a longer earlier line.
  const std::size_t length = line.size();
  if (line.size() < width_) line.resize(width_, ' ');
  width_ = length;
  return "\r" + line;
}

std::string Progress::Finish() {
  if (width_ == 0) return "";
  std::string clear = "\r" + std::string(width_, ' ') + "\r";
  width_ = 0;
  return clear;
}

}  // namespace orvanto::host
