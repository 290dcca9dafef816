// The offline host's sound files: tracks read with libsndfile, resampled with
// libsoxr, the two mixes written as 32-bit float stereo WAV, and their levels.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <string>
#include <vector>

namespace orvanto::host {

struct Track {
  std::string name;        // the file's path, or what a built-in track is
  int rate = 0;            // rate of the samples held
  int file_rate = 0;       // rate the file was recorded at
  int file_channels = 0;
  std::vector<float> left, right;
  std::size_t frames() const { return left.size(); }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// Reads channel 1 and 2 as left and right (a mono file on both). What a user
// should know about the file (no frames, a header claiming more frames than
// the file holds, more than two channels) goes into warnings.
bool ReadTrack(const std::string& path, Track& track, std::vector<std::string>& warnings, std::string& error);

// A few tracks whose spectra overlap: bass, kick, pad, lead and two noise beds.
std::vector<Track> DefaultTracks(int rate, double seconds);

struct NonFinite {
  std::size_t count = 0;
  std::size_t first = 0;  // frame of the first one
};
// Counts the file's own samples: a mono file's once, though it is on both
// sides.
NonFinite FindNonFinite(const Track& track);
// NaN and infinities become 0 (a resampler would smear them over its whole
// filter length).
void SilenceNonFinite(Track& track);

// Resamples both channels with libsoxr at its high quality setting; the length
// in seconds is kept (rounded to a whole frame).
bool Resample(Track& track, int rate, std::string& error);

// A stereo 32-bit float WAV file, opened before the render (so an unwritable
// folder is found at once) and written after it.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, int rate, std::string& error);
  // Writes the frames and closes the file; false with a reason on any failure.
  bool WriteAndClose(const std::vector<float>& left, const std::vector<float>& right, std::string& error);
  // Closes and removes a file that was opened but will not be written.
  void Discard();
  const std::string& path() const { return path_; }

 private:
  SNDFILE* file_ = nullptr;
  std::string path_;
};

struct Levels {
  double peak_dbfs = -1e9;  // -inf for silence is printed as such
  double rms_dbfs = -1e9;
};
Levels MeasureLevels(const std::vector<float>& left, const std::vector<float>& right);
// "-3.2 dBFS", or "-inf dBFS" for silence.
std::string DecibelText(double dbfs);

}  // namespace orvanto::host

namespace orvanto::host {

// The change from one stereo signal to another in each band [edges[b],
// edges[b + 1]) Hz, in dB, from averaged power spectra of both channels
// (Hann windows of 8192 frames, half overlapped). Bands whose power in the
// first signal is more than 60 dB below its strongest band are NaN.
std::vector<double> BandChangesDb(const std::vector<float>& from_left, const std::vector<float>& from_right,
                                  const std::vector<float>& to_left, const std::vector<float>& to_right, int rate,
                                  const std::vector<float>& edges);

}  // namespace orvanto::host
