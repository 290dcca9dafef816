// Two small stream processors: a real FIR by FFT overlap-add, and a fixed
// delay of complex samples. Neither allocates in Process; every call returns
// as many samples as it consumes.
#pragma once

#include <complex>
#include <memory>
#include <optional>
#include <vector>

#include "halvex/aligned_buffer.h"
#include "halvex/dft.h"

namespace halvex {

class FftFirFilter;

// Scratch for FftFirFilter::Process shared by many filters on one thread: the
// padded piece, its spectrum and the transforms. Filters that run one after
// another then touch only their own state and their (shared) kernel spectrum.
class FftFirWorkspace {
 public:
  FftFirWorkspace() = default;
  // Makes room for filters of this transform size (allocates; not on the
  // audio path).
  void Reserve(const FftFirFilter& filter);

 private:
  friend class FftFirFilter;
  AlignedBuffer<float> time_buffer_;
  std::vector<std::unique_ptr<RealDft<float>>> dfts_;  // by log2 of the size
};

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
  // The same bits with the workspace's scratch; it must have been reserved
  // for this filter's transform size.
  void Process(const float* bg, const float* ed, float* out, FftFirWorkspace& workspace);
  // Frees the filter's own scratch (and its copies are made without one),
  // for filters that only ever run on a workspace: thousands of them then
  // keep their state close together. Process without a workspace is then
  // not allowed.
  void DropOwnScratch();

  int taps() const noexcept { return taps_; }
  int transform_size() const noexcept { return transform_size_; }

 private:
  FftFirFilter(int n, int b);
  struct Scratch {
    float* time;
    RealDft<float>* dft;  // the piece's spectrum is built in its work area
  };
  void ProcessAll(const float* bg, const float* ed, float* out, const Scratch& scratch);
  void ProcessPiece(const float* bg, int L, float* out, const Scratch& scratch);

  int taps_ = 0;
  int transform_size_ = 0;
  // Copies share the kernel spectrum (read-only while shared); SetFir on a
  // shared one gives this filter a spectrum of its own.
  std::shared_ptr<AlignedBuffer<std::complex<float>>> filter_spectrum_;
  // The part of the output still owed by earlier pieces: taps - 1 samples
  // that the next piece's convolution adds to, then zeros up to the
  // transform size.
  AlignedBuffer<float> tail_;
  // The own scratch, for Process without a workspace (none once dropped).
  AlignedBuffer<float> time_buffer_;
  std::optional<RealDft<float>> real_dft_;
};

class DelayLine {
 public:
  // A delay of n >= 0 samples (0 copies).
  explicit DelayLine(int n);

  // out[i] is the input of n samples before (zeros at first). out may equal bg.
  void Process(const std::complex<float>* bg, const std::complex<float>* ed,
               std::complex<float>* out);
  // In place, the delay and a real weight per sample in one pass: z[i]
  // becomes the input of n samples before times gains[i], the same bits as
  // Process followed by the multiply.
  void ProcessScaled(std::complex<float>* z, int m, const float* gains);

  int delay() const noexcept { return delay_; }
  // A cache hint for the history the next Process of up to delay() or more
  // samples touches; call it some work ahead. Changes nothing.
  void Prefetch() const noexcept;

 private:
  int delay_ = 0;
  int write_pos_ = -1;  // index of the last sample written
  AlignedBuffer<std::complex<float>> history_;
};

}  // namespace halvex
