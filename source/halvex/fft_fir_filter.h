// Two small stream processors of the mix engine: a real FIR by FFT
// overlap-add, and a fixed delay of complex samples. Neither allocates after
// construction; every call returns as many samples as it consumes.
#pragma once

#include <complex>

#include "halvex/aligned_buffer.h"
#include "halvex/dft.h"

namespace halvex {

class FftFirFilter {
 public:
  // n >= 1 taps; transform size CeilPowerOf2(2n). Taps start at zero.
  explicit FftFirFilter(int n);
  FftFirFilter(const FftFirFilter&) = default;
  FftFirFilter& operator=(const FftFirFilter&) = default;
  FftFirFilter(FftFirFilter&& other) noexcept;
  FftFirFilter& operator=(FftFirFilter&& other) noexcept;
  ~FftFirFilter() = default;

  // Exactly n taps; the tap at index 0 weights the current sample.
  void SetFir(const float* first, const float* last);
  // Filters [bg, ed) into out (room for ed - bg samples).
  void Process(const float* bg, const float* ed, float* out);

  int taps() const noexcept { return taps_; }
  int transform_size() const noexcept { return static_cast<int>(time_buffer_.size()); }

 private:
  FftFirFilter(int n, int b);
  void ProcessPiece(const float* bg, int L, float* out);

  int taps_ = 0;
  AlignedBuffer<std::complex<float>> filter_spectrum_;
  AlignedBuffer<std::complex<double>> double_spectrum_;
  AlignedBuffer<float> time_buffer_;
  AlignedBuffer<double> double_time_buffer_;
  AlignedBuffer<std::complex<float>> work_spectrum_;
  AlignedBuffer<float> output_buffer_;
  int position_ = 0;
  RealDft<float> real_dft_;
  RealDft<double> double_dft_;
};

class DelayLine {
 public:
  // A delay of n >= 0 samples (0 copies).
  explicit DelayLine(int n);

  // out[i] is the input of n samples before (zeros at first). out may equal bg.
  void Process(const std::complex<float>* bg, const std::complex<float>* ed,
               std::complex<float>* out);

  int delay() const noexcept { return delay_; }

 private:
  int delay_ = 0;
  int write_pos_ = -1;  // index of the last sample written
  AlignedBuffer<std::complex<float>> history_;
};

}  // namespace halvex
