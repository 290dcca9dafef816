// Splits a real stream into complex band signals, each decimated by its own
// power of two, and puts band signals back together, both by FFT convolution
// on one transform size. Analysis followed by synthesis returns a real input
// at half amplitude, late by the FIR length minus one (the bands hold positive
// frequencies only). Every call returns as many samples as it consumes.
#pragma once

#include <complex>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "halvex/aligned_buffer.h"
#include "halvex/dft.h"

namespace halvex {

class FirFilterBank;

// Scratch for Analyze and Synthesize shared by banks that run one after
// another on one thread, so that each bank touches only its own overlap state
// and the (shared) band filters.
class FirFilterBankWorkspace {
 public:
  FirFilterBankWorkspace() = default;
  // Makes room for this bank's transform size (allocates; not on the audio path).
  void Reserve(const FirFilterBank& bank);

 private:
  friend class FirFilterBank;
  AlignedBuffer<float> time_buffer_;
  AlignedBuffer<std::complex<float>> band_buffer_;
  AlignedBuffer<std::complex<float>> spectrum_;
  AlignedBuffer<std::complex<float>> band_spectrum_;
  std::vector<std::unique_ptr<RealDft<float>>> real_dfts_;  // by log2 of the size
};

class FirFilterBank {
 public:
  struct BandConfig {
    int decimation = 1;    // power of two
    float frequency = 0;   // lower edge of the band's window, cycles per sample
    AlignedBuffer<std::complex<float>> analysis_fir;   // centre tap in the middle
    AlignedBuffer<std::complex<float>> synthesis_fir;
  };

  struct Band {
    int decimation = 1;
    int decimation_shift = 0;  // log2 of decimation: the hot loops shift, not divide
    int bin_shift = 0;  // first spectrum bin of the band's window, 0..E-1
    AlignedBuffer<std::complex<float>> synthesis_filter;  // E/D bins, scaled by D/E
    AlignedBuffer<std::complex<float>> analysis_filter;   // E/D bins, scaled by 1/E
  };

  explicit FirFilterBank(const std::vector<BandConfig>& bands);
  FirFilterBank(const FirFilterBank& other);
  FirFilterBank(FirFilterBank&& other) noexcept;
  FirFilterBank& operator=(const FirFilterBank& other);
  FirFilterBank& operator=(FirFilterBank&& other) noexcept;
  ~FirFilterBank();

  // [bg, ed): input samples, a multiple of max_decimation() long. out[b]
  // receives (ed - bg) / D_b samples of band b.
  void Analyze(const float* bg, const float* ed, std::complex<float>* const* out);
  // in[b] holds len / D_b samples of band b; writes len samples to out.
  void Synthesize(const std::complex<float>* const* in, int len, float* out);
  // The same bits with the workspace's scratch; it must have been reserved
  // for this bank's extended size.
  void Analyze(const float* bg, const float* ed, std::complex<float>* const* out, FirFilterBankWorkspace& workspace);
  void Synthesize(const std::complex<float>* const* in, int len, float* out, FirFilterBankWorkspace& workspace);

  int extended_size() const noexcept { return extended_size_; }
  int real_spectrum_size() const noexcept { return real_spectrum_size_; }
  int max_fir_size() const noexcept { return max_fir_size_; }
  int max_decimation() const noexcept { return max_decimation_; }
  int max_process_len() const noexcept { return max_process_len_; }
  const std::vector<Band>& bands() const noexcept;
  const std::unordered_map<int, Dft<float>>& dfts() const noexcept { return dfts_; }
  const RealDft<float>* real_dft() const noexcept { return real_dft_.get(); }
  // Input samples taken so far, modulo extended_size().
  int analysis_position() const noexcept { return analysis_position_; }
  int synthesis_position() const noexcept { return synthesis_position_; }
  bool empty() const noexcept { return time_buffer_.data() == nullptr; }
  // Leading bands whose window transforms run as one batch (0: none).
  int batch_bands() const noexcept { return batch_bands_; }

 private:
  int extended_size_ = 0;
  int real_spectrum_size_ = 0;
  int max_fir_size_ = 0;
  int max_decimation_ = 0;
  int max_process_len_ = 0;
  // Copies share the band filters; they never change after construction.
  std::shared_ptr<const std::vector<Band>> bands_;
  AlignedBuffer<float> time_buffer_;
  AlignedBuffer<std::complex<float>> band_buffer_;
  AlignedBuffer<std::complex<float>> spectrum_;
  AlignedBuffer<std::complex<float>> band_spectrum_;
  // What earlier pieces still owe the coming output: ceil((M-1)/D) samples
  // per band, M - 1 for the synthesis.
  std::vector<AlignedBuffer<std::complex<float>>> decimated_output_buffers_;
  int analysis_position_ = 0;
  AlignedBuffer<float> output_buffer_;
  int synthesis_position_ = 0;
  std::unique_ptr<RealDft<float>> real_dft_;
  std::unordered_map<int, Dft<float>> dfts_;
  // Derived at construction, for speed only: each band's DFT in dfts_, and
  // the bins above E/2 that some band's window reads ([first, last) ranges).
  std::vector<Dft<float>*> band_dfts_;
  std::vector<std::pair<int, int>> upper_bins_;
  // The first batch_bands_ bands (the narrowest, of one window length of at
  // most 32 bins) are transformed by one call of batch_dft_, where our IPP
  // layer gives them the bits of one transform at a time; 0: none.
  int batch_bands_ = 0;
  std::unique_ptr<Dft<float>> batch_dft_;
  void LinkBandDfts();

  struct Scratch {
    float* time;
    std::complex<float>* band;
    std::complex<float>* spectrum;
    std::complex<float>* band_spectrum;
    RealDft<float>* real_dft;
  };
  Scratch OwnScratch() noexcept;
  Scratch WorkspaceScratch(FirFilterBankWorkspace& workspace) const;
  void AnalyzeWith(const float* bg, const float* ed, std::complex<float>* const* out, const Scratch& scratch);
  void SynthesizeWith(const std::complex<float>* const* in, int len, float* out, const Scratch& scratch);
};

}  // namespace halvex
