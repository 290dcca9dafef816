#include "halvex/fir_filter_bank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include <ipps.h>

#include "halvex/assert.h"
#include "halvex/numeric.h"
#include "halvex/prefetch.h"

namespace halvex {

namespace {

using Complex = std::complex<float>;

Ipp32fc* Ipp(Complex* p) { return reinterpret_cast<Ipp32fc*>(p); }
const Ipp32fc* Ipp(const Complex* p) { return reinterpret_cast<const Ipp32fc*>(p); }

using ComplexProductOp = IppStatus (*)(const Ipp32fc*, const Ipp32fc*, Ipp32fc*, int);

// Op(source[(source_start + j) mod source_size], filter[j]) into
// target[(target_start + j) mod target_size] for j < count, in pieces that end
// where either index wraps (sizes are powers of two).
template <ComplexProductOp Op>
void ApplyWrapped(const Complex* source, int source_start, int source_size, const Complex* filter, Complex* target,
                  int target_start, int target_size, int count) {
  int j = 0;
  while (j < count) {
    const int source_index = (source_start + j) & (source_size - 1);
    const int target_index = (target_start + j) & (target_size - 1);
    const int piece = std::min({count - j, source_size - source_index, target_size - target_index});
    Op(Ipp(source + source_index), Ipp(filter + j), Ipp(target + target_index), piece);
    j += piece;
  }
}

// ippsAddProduct_32fc(source[(source_start + j) mod source_size], filter[j])
// into bin (target_start + j) mod target_size of a spectrum held in two
// parts: bins up to target_size / 2 at lower, the others at upper (indexed
// by bin), in pieces that end where an index wraps or the parts meet.
void AddProductWrappedSplit(const Complex* source, int source_start, int source_size, const Complex* filter,
                            Complex* lower, Complex* upper, int target_start, int target_size, int count) {
  const int half = target_size / 2;
  int j = 0;
  while (j < count) {
    const int source_index = (source_start + j) & (source_size - 1);
    const int target_index = (target_start + j) & (target_size - 1);
    const int target_end = target_index <= half ? half + 1 : target_size;
    const int piece = std::min({count - j, source_size - source_index, target_end - target_index});
    Complex* target = (target_index <= half ? lower : upper) + target_index;
    ippsAddProduct_32fc(Ipp(source + source_index), Ipp(filter + j), Ipp(target), piece);
    j += piece;
  }
}

// Overlap-add of one piece onto what earlier pieces still owe, keeping only
// the owed values (k of them) rather than a buffer that moves or wraps:
// dst[j] = piece[j] + pending[j] for j < head, then pending takes the owed
// values from head on plus the piece's values there. Sums with a zero are
// kept (x + 0 turns -0 into +0), so the bits match a zero-filled buffer.
void AddPending(const float* __restrict piece, int head, float* __restrict pending, int k, float* __restrict dst) {
  const int owed = std::min(head, k);
  for (int j = 0; j < owed; ++j) dst[j] = piece[j] + pending[j];
  for (int j = owed; j < head; ++j) dst[j] = piece[j] + 0.0f;
  const int kept = std::max(k - head, 0);
  for (int j = 0; j < kept; ++j) pending[j] = pending[head + j] + piece[head + j];
  for (int j = kept; j < k; ++j) pending[j] = piece[head + j] + 0.0f;
}

void AddPending(const Complex* piece, int head, Complex* pending, int k, Complex* dst) {
  AddPending(reinterpret_cast<const float*>(piece), 2 * head, reinterpret_cast<float*>(pending), 2 * k,
             reinterpret_cast<float*>(dst));
}

}  // namespace

FirFilterBank::FirFilterBank(const std::vector<BandConfig>& bands) {
  for (const BandConfig& band_config : bands) {
    max_fir_size_ = std::max({max_fir_size_, static_cast<int>(band_config.analysis_fir.size()),
                              static_cast<int>(band_config.synthesis_fir.size())});
    max_decimation_ = std::max(max_decimation_, band_config.decimation);
    // CeilPowerOf2(0) is 0, so the power-of-two test alone lets 0 through.
    HALVEX_ASSERT(band_config.decimation > 0);
    HALVEX_ASSERT(CeilPowerOf2(band_config.decimation) == band_config.decimation);
  }
  HALVEX_ASSERT(max_fir_size_ > 0);
  HALVEX_ASSERT(max_decimation_ > 0);

  extended_size_ = static_cast<int>(CeilPowerOf2(2u * static_cast<unsigned>(std::max(max_fir_size_, max_decimation_))));
  HALVEX_ASSERT(extended_size_ >= 2);
  HALVEX_ASSERT(extended_size_ >= max_decimation_);
  const int E = extended_size_;

  time_buffer_.resize(E);
  band_buffer_.resize(E);
  spectrum_.resize(E);
  band_spectrum_.resize(E);
  real_spectrum_size_ = E / 2 + 1;

  const unsigned M = static_cast<unsigned>(max_fir_size_);
  const unsigned Dmax = static_cast<unsigned>(max_decimation_);
  max_process_len_ = E - static_cast<int>(Dmax * ((M + Dmax - 2) / Dmax));
  HALVEX_ASSERT(max_process_len_ >= max_decimation_);

  real_dft_ = std::make_unique<RealDft<float>>(E);
  dfts_.rehash(8);
  dfts_.max_load_factor(1.0f);
  dfts_.emplace(E, Dft<float>(E));

  std::vector<Band> built;
  built.reserve(bands.size());
  decimated_output_buffers_.reserve(bands.size());
  const double inv = 1.0 / std::sqrt(static_cast<double>(E) * static_cast<double>(E));
  for (const BandConfig& band_config : bands) {
    Band band;
    band.decimation = band_config.decimation;
    band.decimation_shift = std::countr_zero(static_cast<unsigned>(band.decimation));
    const float frac = band_config.frequency - std::floor(band_config.frequency);
    // Kept modulo E: a fraction just below 1 rounds to 1 in single precision.
    band.bin_shift = static_cast<int>(std::floor(static_cast<float>(E) * frac)) % E;
    if (band.bin_shift < 0) band.bin_shift += E;
    const int C = E / band.decimation;
    if (dfts_.find(C) == dfts_.end()) dfts_.emplace(C, Dft<float>(C));

    Dft<float>& full = dfts_.at(E);
    const auto design = [&](const AlignedBuffer<Complex>& fir, double factor, AlignedBuffer<Complex>& filter) {
      ippsZero_32fc(Ipp(band_buffer_.data()), E);
      if (fir.size() != 0) ippsCopy_32fc(Ipp(fir.data()), Ipp(band_buffer_.data()), static_cast<int>(fir.size()));
      full.Forward(band_buffer_.data(), band_spectrum_.data());
      const float scale = static_cast<float>(factor * inv);
      filter.resize(static_cast<std::uint32_t>(C));
      for (int j = 0; j < C; ++j) filter[j] = band_spectrum_[(band.bin_shift + j) & (E - 1)] * scale;
    };
    design(band_config.analysis_fir, 1.0, band.analysis_filter);
    design(band_config.synthesis_fir, static_cast<double>(band.decimation), band.synthesis_filter);
    built.push_back(std::move(band));

    // What a piece leaves owed: ceil((M - 1) / D) decimated samples (pieces
    // are multiples of the largest decimation long).
    const int owed = (max_fir_size_ - 1 + band_config.decimation - 1) / band_config.decimation;
    decimated_output_buffers_.emplace_back(static_cast<std::uint32_t>(std::max(owed, 1)));
  }

  output_buffer_.resize(static_cast<std::uint32_t>(std::max(max_fir_size_ - 1, 1)));
  analysis_position_ = 0;
  synthesis_position_ = 0;

  // Bins above E/2 are the mirror of those below; only the ones a window
  // reads need completing (analysis) or folding back (synthesis).
  bands_ = std::make_shared<const std::vector<Band>>(std::move(built));
  std::vector<bool> read(static_cast<std::size_t>(E), false);
  for (const Band& band : *bands_) {
    const int C = E / band.decimation;
    for (int j = 0; j < C; ++j) read[static_cast<std::size_t>((band.bin_shift + j) & (E - 1))] = true;
  }
  for (int k = E / 2 + 1; k < E; ++k) {
    if (!read[static_cast<std::size_t>(k)]) continue;
    if (!upper_bins_.empty() && upper_bins_.back().second == k) {
      upper_bins_.back().second = k + 1;
    } else {
      upper_bins_.emplace_back(k, k + 1);
    }
  }
  LinkBandDfts();

  // Batching only pays for short windows (measured: 2 to 3 times faster per
  // transform at 16 and 32 bins, no faster from 64 on).
  constexpr int kLongestBatchedWindow = 32;
  const int first_window = bands_->empty() ? E : E / (*bands_)[0].decimation;
  int run = 0;
  while (run < static_cast<int>(bands_->size()) && E / (*bands_)[static_cast<std::size_t>(run)].decimation == first_window) {
    ++run;
  }
  run = std::min(run, E / first_window);  // the scratch holds E bins
  if (run >= 2 && first_window <= kLongestBatchedWindow && GetComplexFloatBatchDftSpec(first_window, run) != nullptr) {
    batch_bands_ = run;
    batch_dft_ = std::make_unique<Dft<float>>(first_window, run);
  }
}

const std::vector<FirFilterBank::Band>& FirFilterBank::bands() const noexcept {
  static const std::vector<Band> none;
  return bands_ != nullptr ? *bands_ : none;
}

void FirFilterBank::LinkBandDfts() {
  band_dfts_.clear();
  for (const Band& band : bands()) band_dfts_.push_back(&dfts_.at(extended_size_ / band.decimation));
}

FirFilterBank::FirFilterBank(const FirFilterBank& other)
    : extended_size_(other.extended_size_),
      real_spectrum_size_(other.real_spectrum_size_),
      max_fir_size_(other.max_fir_size_),
      max_decimation_(other.max_decimation_),
      max_process_len_(other.max_process_len_),
      bands_(other.bands_),
      time_buffer_(other.time_buffer_),
      band_buffer_(other.band_buffer_),
      spectrum_(other.spectrum_),
      band_spectrum_(other.band_spectrum_),
      decimated_output_buffers_(other.decimated_output_buffers_),
      analysis_position_(other.analysis_position_),
      output_buffer_(other.output_buffer_),
      synthesis_position_(other.synthesis_position_),
      real_dft_(other.real_dft_ ? std::make_unique<RealDft<float>>(*other.real_dft_) : nullptr),
      dfts_(other.dfts_),
      upper_bins_(other.upper_bins_),
      batch_bands_(other.batch_bands_),
      batch_dft_(other.batch_dft_ ? std::make_unique<Dft<float>>(*other.batch_dft_) : nullptr) {
  LinkBandDfts();
}

FirFilterBank::FirFilterBank(FirFilterBank&& other) noexcept
    : extended_size_(std::exchange(other.extended_size_, 0)),
      real_spectrum_size_(std::exchange(other.real_spectrum_size_, 0)),
      max_fir_size_(std::exchange(other.max_fir_size_, 0)),
      max_decimation_(std::exchange(other.max_decimation_, 0)),
      max_process_len_(std::exchange(other.max_process_len_, 0)),
      bands_(std::move(other.bands_)),
      time_buffer_(std::move(other.time_buffer_)),
      band_buffer_(std::move(other.band_buffer_)),
      spectrum_(std::move(other.spectrum_)),
      band_spectrum_(std::move(other.band_spectrum_)),
      decimated_output_buffers_(std::move(other.decimated_output_buffers_)),
      analysis_position_(std::exchange(other.analysis_position_, 0)),
      output_buffer_(std::move(other.output_buffer_)),
      synthesis_position_(std::exchange(other.synthesis_position_, 0)),
      real_dft_(std::move(other.real_dft_)),
      dfts_(std::move(other.dfts_)),
      band_dfts_(std::move(other.band_dfts_)),
      upper_bins_(std::move(other.upper_bins_)),
      batch_bands_(std::exchange(other.batch_bands_, 0)),
      batch_dft_(std::move(other.batch_dft_)) {
  other.band_dfts_.clear();
  other.upper_bins_.clear();
  other.bands_.reset();
  other.decimated_output_buffers_.clear();
  other.dfts_.clear();
}

FirFilterBank& FirFilterBank::operator=(const FirFilterBank& other) {
  if (this != &other) {
    FirFilterBank copy(other);
    *this = std::move(copy);
  }
  return *this;
}

FirFilterBank& FirFilterBank::operator=(FirFilterBank&& other) noexcept {
  if (this != &other) {
    extended_size_ = std::exchange(other.extended_size_, 0);
    real_spectrum_size_ = std::exchange(other.real_spectrum_size_, 0);
    max_fir_size_ = std::exchange(other.max_fir_size_, 0);
    max_decimation_ = std::exchange(other.max_decimation_, 0);
    max_process_len_ = std::exchange(other.max_process_len_, 0);
    bands_ = std::move(other.bands_);
    time_buffer_ = std::move(other.time_buffer_);
    band_buffer_ = std::move(other.band_buffer_);
    spectrum_ = std::move(other.spectrum_);
    band_spectrum_ = std::move(other.band_spectrum_);
    decimated_output_buffers_ = std::move(other.decimated_output_buffers_);
    analysis_position_ = std::exchange(other.analysis_position_, 0);
    output_buffer_ = std::move(other.output_buffer_);
    synthesis_position_ = std::exchange(other.synthesis_position_, 0);
    real_dft_ = std::move(other.real_dft_);
    dfts_ = std::move(other.dfts_);
    band_dfts_ = std::move(other.band_dfts_);  // map nodes move with the map
    upper_bins_ = std::move(other.upper_bins_);
    batch_bands_ = std::exchange(other.batch_bands_, 0);
    batch_dft_ = std::move(other.batch_dft_);
    other.band_dfts_.clear();
    other.upper_bins_.clear();
    other.bands_.reset();
    other.decimated_output_buffers_.clear();
    other.dfts_.clear();
  }
  return *this;
}

FirFilterBank::~FirFilterBank() = default;

FirFilterBank::Scratch FirFilterBank::OwnScratch() noexcept {
  return Scratch{time_buffer_.data(), band_buffer_.data(), spectrum_.data(), band_spectrum_.data(), real_dft_.get()};
}

FirFilterBank::Scratch FirFilterBank::WorkspaceScratch(FirFilterBankWorkspace& workspace) const {
  const auto log2 = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(extended_size_)));
  HALVEX_ASSERT(log2 < workspace.real_dfts_.size() && workspace.real_dfts_[log2] != nullptr);
  return Scratch{workspace.time_buffer_.data(), workspace.band_buffer_.data(), workspace.spectrum_.data(),
                 workspace.band_spectrum_.data(), workspace.real_dfts_[log2].get()};
}

void FirFilterBankWorkspace::Reserve(const FirFilterBank& bank) {
  const int E = bank.extended_size();
  HALVEX_ASSERT(E >= 2);
  const auto log2 = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(E)));
  if (time_buffer_.size() < static_cast<std::uint32_t>(E)) {
    const auto size = static_cast<std::uint32_t>(E);
    time_buffer_ = AlignedBuffer<float>(size);
    band_buffer_ = AlignedBuffer<std::complex<float>>(size);
    spectrum_ = AlignedBuffer<std::complex<float>>(size);
    band_spectrum_ = AlignedBuffer<std::complex<float>>(size);
  }
  if (real_dfts_.size() <= log2) real_dfts_.resize(log2 + 1);
  if (real_dfts_[log2] == nullptr) real_dfts_[log2] = std::make_unique<RealDft<float>>(E);
}

void FirFilterBank::Analyze(const float* bg, const float* ed, std::complex<float>* const* out) {
  AnalyzeWith(bg, ed, out, OwnScratch());
}

void FirFilterBank::Analyze(const float* bg, const float* ed, std::complex<float>* const* out,
                            FirFilterBankWorkspace& workspace) {
  AnalyzeWith(bg, ed, out, WorkspaceScratch(workspace));
}

void FirFilterBank::Synthesize(const std::complex<float>* const* in, int len, float* out) {
  SynthesizeWith(in, len, out, OwnScratch());
}

void FirFilterBank::Synthesize(const std::complex<float>* const* in, int len, float* out,
                               FirFilterBankWorkspace& workspace) {
  SynthesizeWith(in, len, out, WorkspaceScratch(workspace));
}

void FirFilterBank::AnalyzeWith(const float* bg, const float* ed, std::complex<float>* const* out,
                                const Scratch& scratch) {
  HALVEX_ASSERT((ed - bg) % max_decimation_ == 0);
  const int extended = extended_size_;
  const int max_fir = max_fir_size_;
  const std::vector<Band>& bands = this->bands();
  Complex* spectrum = scratch.spectrum;
  int done = 0;
  while (bg < ed) {
    const int length = static_cast<int>(std::min<std::ptrdiff_t>(max_process_len_, ed - bg));
    const int span = max_fir + length - 1;

    ippsCopy_32f(bg, scratch.time, length);
    if (extended - length > 0) ippsZero_32f(scratch.time + length, extended - length);

    scratch.real_dft->Forward(scratch.time, spectrum);
    // Complete the half spectrum where windows read it: bin k above
    // extended / 2 is the conjugate of bin extended - k.
    for (const auto& [first, last] : upper_bins_) {
      for (int k = first; k < last; ++k) spectrum[k] = std::conj(spectrum[extended - k]);
    }

    // The batch's windows are transformed together, each at its own place in
    // the scratch: the same products and transforms as one band at a time.
    const auto batched = static_cast<std::size_t>(batch_bands_);
    if (batched > 0) {
      const int band_size = extended / bands[0].decimation;
      for (std::size_t b = 0; b < batched; ++b) {
        const int shift = bands[b].bin_shift;
        ApplyWrapped<ippsMul_32fc>(spectrum, shift, extended, bands[b].analysis_filter.data(),
                                   scratch.band_spectrum + b * static_cast<std::size_t>(band_size),
                                   shift & (band_size - 1), band_size, band_size);
      }
      batch_dft_->Inverse(scratch.band_spectrum, scratch.band);
    }

    for (std::size_t b = 0; b < bands.size(); ++b) {
      const Band& band = bands[b];
      const int decimation = band.decimation;
      const int log2 = band.decimation_shift;
      const int band_size = extended >> log2;
      const int shift = band.bin_shift;
      const int band_start = shift & (band_size - 1);
      if (b + 1 < bands.size()) {
        // The next band's overlap and output lie apart from this one's; the
        // transform below hides their misses.
        const int next_decimation = bands[b + 1].decimation;
        const int next_log2 = bands[b + 1].decimation_shift;
        PrefetchForWrite(decimated_output_buffers_[b + 1].data(),
                         static_cast<std::size_t>((max_fir - 1 + next_decimation - 1) >> next_log2) *
                             sizeof(Complex));
        PrefetchForWrite(out[b + 1] + (done >> next_log2),
                         static_cast<std::size_t>(length >> next_log2) * sizeof(Complex));
      }
      const Complex* piece = scratch.band;
      if (b < batched) {
        piece += b * static_cast<std::size_t>(band_size);
      } else {
        ApplyWrapped<ippsMul_32fc>(spectrum, shift, extended, band.analysis_filter.data(), scratch.band_spectrum,
                                   band_start, band_size, band_size);
        band_dfts_[b]->Inverse(scratch.band_spectrum, scratch.band);
      }

      // The piece's convolution covers span full-rate samples, so
      // ceil(span / decimation) decimated ones; cutting at span / decimation
      // drops the last when (max_fir - 1) % decimation != 0, an error above
      // 1e-6 of the peak for the narrow bands decimated by 64 at 883 taps.
      // length is a multiple of decimation, so what stays owed is
      // ceil((max_fir - 1) / decimation).
      const int head = length >> log2;
      const int tail = (span + decimation - 1) >> log2;
      AddPending(piece, head, decimated_output_buffers_[b].data(), tail - head, out[b] + (done >> log2));
    }

    // Pieces are multiples of the largest decimation, which divides extended.
    analysis_position_ = (analysis_position_ + length) & (extended - 1);
    done += length;
    bg += length;
  }
}

void FirFilterBank::SynthesizeWith(const std::complex<float>* const* in, int len, float* out,
                                   const Scratch& scratch) {
  const int extended = extended_size_;
  const int max_fir = max_fir_size_;
  const std::vector<Band>& bands = this->bands();
  // The lower half of the spectrum is built in the inverse transform's own
  // work area, where it runs without copying it first; the windows' bins
  // above the half stay in the scratch spectrum, at their own index.
  HALVEX_ASSERT(scratch.real_dft->work().size() >=
                static_cast<std::int32_t>((extended / 2 + 1) * sizeof(Complex)));
  Complex* spectrum = reinterpret_cast<Complex*>(scratch.real_dft->work().data());
  Complex* upper = scratch.spectrum;
  int done = 0;
  while (done < len) {
    const int length = std::min(max_process_len_, len - done);
    const int span = max_fir - 1 + length;

    // Only the lower half and the windows' upper bins are ever read.
    ippsZero_32fc(Ipp(spectrum), extended / 2 + 1);
    for (const auto& [first, last] : upper_bins_) ippsZero_32fc(Ipp(upper + first), last - first);
    const auto batched = static_cast<std::size_t>(batch_bands_);
    if (batched > 0) {
      const int decimation = bands[0].decimation;
      const int band_size = extended / decimation;
      const int count = length / decimation;
      for (std::size_t b = 0; b < batched; ++b) {
        Complex* piece = scratch.band + b * static_cast<std::size_t>(band_size);
        if (count > 0) ippsCopy_32fc(Ipp(in[b] + done / decimation), Ipp(piece), count);
        if (band_size - count > 0) ippsZero_32fc(Ipp(piece + count), band_size - count);
      }
      batch_dft_->Forward(scratch.band, scratch.band_spectrum);
    }
    for (std::size_t b = 0; b < bands.size(); ++b) {
      const Band& band = bands[b];
      const int log2 = band.decimation_shift;
      const int band_size = extended >> log2;
      const int shift = band.bin_shift;
      const int band_start = shift & (band_size - 1);
      const int count = length >> log2;
      if (b + 1 < bands.size()) {
        const int next_log2 = bands[b + 1].decimation_shift;
        PrefetchForWrite(in[b + 1] + (done >> next_log2), static_cast<std::size_t>(length >> next_log2) * sizeof(Complex));
      }
      const Complex* band_spectrum = scratch.band_spectrum;
      if (b < batched) {
        band_spectrum += b * static_cast<std::size_t>(band_size);
      } else {
        if (count > 0) ippsCopy_32fc(Ipp(in[b] + (done >> log2)), Ipp(scratch.band), count);
        if (band_size - count > 0) ippsZero_32fc(Ipp(scratch.band + count), band_size - count);
        band_dfts_[b]->Forward(scratch.band, scratch.band_spectrum);
      }
      AddProductWrappedSplit(band_spectrum, band_start, band_size, band.synthesis_filter.data(), spectrum, upper,
                             shift, extended, band_size);
    }

    // Spectrum of the real part: bin k = 0.5 * (S[k] + conj(S[extended - k])).
    // The upper bins are zero outside the windows, so only those are added.
    for (const auto& [first, last] : upper_bins_) {
      for (int u = first; u < last; ++u) {
        Complex& lo = spectrum[extended - u];
        lo = Complex(lo.real() + upper[u].real(), lo.imag() - upper[u].imag());
      }
    }
    if (extended / 2 > 1) ippsMulC_32f_I(0.5f, reinterpret_cast<float*>(spectrum + 1), 2 * (extended / 2 - 1));
    spectrum[0] = Complex(spectrum[0].real(), 0.0f);
    spectrum[extended / 2] = Complex(spectrum[extended / 2].real(), 0.0f);

    scratch.real_dft->Backward(spectrum, scratch.time);

    AddPending(scratch.time, length, output_buffer_.data(), span - length, out + done);
    synthesis_position_ = (synthesis_position_ + length) & (extended - 1);
    done += length;
  }
}

}  // namespace halvex
