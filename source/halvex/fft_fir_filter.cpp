#include "halvex/fft_fir_filter.h"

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
int TransformSize(int n) {
  HALVEX_ASSERT(n >= 1);
  return static_cast<int>(CeilPowerOf2(2u * static_cast<std::uint32_t>(n)));
}
int CheckedDelay(int n) {
  HALVEX_ASSERT(n >= 0);
  return n;
}

// dst[k] = src[k] * gains[k] for complex samples and real gains; the ranges
// do not overlap.
void Scale(const std::complex<float>* src, const float* __restrict gains, std::complex<float>* dst, int n) {
  const float* __restrict s = reinterpret_cast<const float*>(src);
  float* __restrict d = reinterpret_cast<float*>(dst);
  for (int k = 0; k < n; ++k) {
    d[2 * k] = s[2 * k] * gains[k];
    d[2 * k + 1] = s[2 * k + 1] * gains[k];
  }
}

// The piece's convolution (L + t values at time) onto the owed tail: out
// takes L samples, the tail the next t owed ones. The tail is zero past t up
// to the transform size, so that each takes one pass: the sums with those
// zeros are kept (x + 0 turns -0 into +0), and give the bits of adding into
// a zero-filled output buffer. The tail is read ahead of where it is written.
void OverlapAdd(const float* __restrict time, int L, float* tail, int t, float* __restrict out) {
  for (int j = 0; j < L; ++j) out[j] = time[j] + tail[j];
  for (int j = 0; j < t; ++j) tail[j] = tail[L + j] + time[L + j];
}

}  // namespace

FftFirFilter::FftFirFilter(int n) : FftFirFilter(n, TransformSize(n)) {}

FftFirFilter::FftFirFilter(int n, int b)
    : taps_(n),
      transform_size_(b),
      filter_spectrum_(std::make_shared<AlignedBuffer<std::complex<float>>>(static_cast<std::uint32_t>(b / 2 + 1))),
      tail_(static_cast<std::uint32_t>(b)),
      time_buffer_(static_cast<std::uint32_t>(b)),
      real_dft_(std::in_place, b) {}

FftFirFilter::FftFirFilter(FftFirFilter&& other) noexcept
    : taps_(std::exchange(other.taps_, 0)),
      transform_size_(std::exchange(other.transform_size_, 0)),
      filter_spectrum_(std::move(other.filter_spectrum_)),
      tail_(std::move(other.tail_)),
      time_buffer_(std::move(other.time_buffer_)),
      real_dft_(std::exchange(other.real_dft_, std::nullopt)) {}

FftFirFilter& FftFirFilter::operator=(FftFirFilter&& other) noexcept {
  if (this != &other) {
    taps_ = std::exchange(other.taps_, 0);
    transform_size_ = std::exchange(other.transform_size_, 0);
    filter_spectrum_ = std::move(other.filter_spectrum_);
    tail_ = std::move(other.tail_);
    time_buffer_ = std::move(other.time_buffer_);
    real_dft_ = std::exchange(other.real_dft_, std::nullopt);
  }
  return *this;
}

void FftFirFilter::SetFir(const float* first, const float* last) {
  const int n = taps_;
  // A longer range would overrun the padded taps, a shorter one keep stale ones.
  HALVEX_ASSERT(last - first == n);
  const int b = transform_size();
  // The kernel's spectrum in double precision; the buffers live only here, so
  // that the many copies of a filter carry none of them.
  AlignedBuffer<double> double_time(static_cast<std::uint32_t>(b));
  AlignedBuffer<std::complex<double>> double_spectrum(static_cast<std::uint32_t>(b / 2 + 1));
  RealDft<double> double_dft(b);
  ippsConvert_32f64f(first, double_time.data(), n);
  if (b - n > 0) ippsZero_64f(double_time.data() + n, b - n);
  double_dft.Forward(double_time.data(), double_spectrum.data());
  const double inv = std::pow(static_cast<double>(b), -1.0);
  if (filter_spectrum_.use_count() != 1) {
    filter_spectrum_ = std::make_shared<AlignedBuffer<std::complex<float>>>(static_cast<std::uint32_t>(b / 2 + 1));
  }
  AlignedBuffer<std::complex<float>>& spectrum = *filter_spectrum_;
  for (int k = 0; k <= b / 2; ++k) {
    const std::complex<double> v = double_spectrum[k];
    spectrum[k] = std::complex<float>(static_cast<float>(v.real() * inv), static_cast<float>(v.imag() * inv));
  }
}

void FftFirFilter::ProcessPiece(const float* bg, int L, float* out, const Scratch& scratch) {
  const int n = taps_;
  const int b = transform_size();
  float* time = scratch.time;
  // The spectrum is built in the transform's own work area, where its
  // inverse runs without copying it first.
  HALVEX_ASSERT(scratch.dft->work().size() >= static_cast<std::int32_t>((b / 2 + 1) * sizeof(std::complex<float>)));
  auto* spectrum = reinterpret_cast<std::complex<float>*>(scratch.dft->work().data());
  ippsCopy_32f(bg, time, L);
  if (b - L > 0) ippsZero_32f(time + L, b - L);
  scratch.dft->Forward(time, spectrum);
  ippsMul_32fc_I(reinterpret_cast<const Ipp32fc*>(filter_spectrum_->data()), reinterpret_cast<Ipp32fc*>(spectrum),
                 b / 2 + 1);
  scratch.dft->Backward(spectrum, time);

  OverlapAdd(time, L, tail_.data(), n - 1, out);
}

void FftFirFilter::Process(const float* bg, const float* ed, float* out) {
  HALVEX_ASSERT(real_dft_.has_value());
  ProcessAll(bg, ed, out, Scratch{time_buffer_.data(), &*real_dft_});
}

void FftFirFilter::DropOwnScratch() {
  time_buffer_ = AlignedBuffer<float>();
  real_dft_.reset();
}

void FftFirFilter::Process(const float* bg, const float* ed, float* out, FftFirWorkspace& workspace) {
  const auto log2 = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(transform_size())));
  HALVEX_ASSERT(log2 < workspace.dfts_.size() && workspace.dfts_[log2] != nullptr);
  ProcessAll(bg, ed, out, Scratch{workspace.time_buffer_.data(), workspace.dfts_[log2].get()});
}

void FftFirWorkspace::Reserve(const FftFirFilter& filter) {
  const int b = filter.transform_size();
  HALVEX_ASSERT(b >= 1);
  const auto log2 = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(b)));
  if (time_buffer_.size() < static_cast<std::uint32_t>(b)) {
    time_buffer_ = AlignedBuffer<float>(static_cast<std::uint32_t>(b));
  }
  if (dfts_.size() <= log2) dfts_.resize(log2 + 1);
  if (dfts_[log2] == nullptr) dfts_[log2] = std::make_unique<RealDft<float>>(b);
}

void FftFirFilter::ProcessAll(const float* bg, const float* ed, float* out, const Scratch& scratch) {
  // The tail is wanted only after the transforms.
  if (ed > bg) PrefetchForWrite(tail_.data(), tail_.size() * sizeof(float));
  const int n = taps_;
  const int b = transform_size();
  int L = static_cast<int>(ed - bg);
  // Pieces of at most b - n + 1 samples: their linear convolution fits in b.
  const int piece = b - n + 1;
  while (L - 1 + n > b) {
    ProcessPiece(bg, piece, out, scratch);
    bg += piece;
    out += piece;
    L -= piece;
  }
  if (L > 0) ProcessPiece(bg, L, out, scratch);
}

DelayLine::DelayLine(int n)
    : delay_(CheckedDelay(n)), write_pos_(delay_ - 1), history_(static_cast<std::uint32_t>(3 * delay_)) {}

void DelayLine::Prefetch() const noexcept {
  if (delay_ == 0) return;
  const std::complex<float>* h = history_.data();
  const int from = write_pos_ + delay_ >= 3 * delay_ ? 0 : write_pos_ + 1 - delay_;
  // The delayed samples and the room for the new ones.
  PrefetchForWrite(h + from, static_cast<std::size_t>(2 * delay_) * sizeof(*h));
}

void DelayLine::Process(const std::complex<float>* bg, const std::complex<float>* ed,
                        std::complex<float>* out) {
  const int m = static_cast<int>(ed - bg);
  if (m <= 0) return;
  const int n = delay_;
  if (n == 0) {
    if (out != bg) std::memmove(out, bg, static_cast<std::size_t>(m) * sizeof(*out));
    return;
  }
  const int c = m < n ? m : n;
  const int r = m - c;
  std::complex<float>* h = history_.data();
  if (write_pos_ + c >= 3 * n) {
    std::memmove(h, h + write_pos_ + 1 - n, static_cast<std::size_t>(n) * sizeof(*h));
    write_pos_ = n - 1;
  }
  // The history takes the block's last c samples before out (which may be
  // the input itself) is written.
  std::memcpy(h + write_pos_ + 1, bg + r, static_cast<std::size_t>(c) * sizeof(*h));
  if (r > 0) std::memmove(out + c, bg, static_cast<std::size_t>(r) * sizeof(*out));
  std::memcpy(out, h + write_pos_ + 1 - n, static_cast<std::size_t>(c) * sizeof(*out));
  write_pos_ += c;
}

void DelayLine::ProcessScaled(std::complex<float>* z, int m, const float* gains) {
  if (m <= 0) return;
  const int n = delay_;
  if (n == 0) {
    Scale(z, gains, z, m);
    return;
  }
  const int c = m < n ? m : n;
  std::complex<float>* h = history_.data();
  if (write_pos_ + c >= 3 * n) {
    std::memmove(h, h + write_pos_ + 1 - n, static_cast<std::size_t>(n) * sizeof(*h));
    write_pos_ = n - 1;
  }
  std::memcpy(h + write_pos_ + 1, z + (m - c), static_cast<std::size_t>(c) * sizeof(*h));
  // The samples from n on come from the block itself, n earlier: from the
  // end, in stretches of at most n, so that no stretch reads what it writes.
  for (int hi = m; hi > c;) {
    const int lo = hi - c > c ? hi - c : c;
    Scale(z + (lo - c), gains + lo, z + lo, hi - lo);
    hi = lo;
  }
  Scale(h + write_pos_ + 1 - n, gains, z, c);
  write_pos_ += c;
}

}  // namespace halvex
