#include "halvex/fft_fir_filter.h"

#include <cmath>
#include <cstring>
#include <utility>

#include <ipps.h>

#include "halvex/assert.h"
#include "halvex/numeric.h"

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
}  // namespace

FftFirFilter::FftFirFilter(int n) : FftFirFilter(n, TransformSize(n)) {}

FftFirFilter::FftFirFilter(int n, int b)
    : taps_(n),
      filter_spectrum_(static_cast<std::uint32_t>(b / 2 + 1)),
      double_spectrum_(static_cast<std::uint32_t>(b / 2 + 1)),
      time_buffer_(static_cast<std::uint32_t>(b)),
      double_time_buffer_(static_cast<std::uint32_t>(b)),
      work_spectrum_(static_cast<std::uint32_t>(b / 2 + 1)),
      output_buffer_(static_cast<std::uint32_t>(2 * b)),
      position_(0),
      real_dft_(b),
      double_dft_(b) {}

FftFirFilter::FftFirFilter(FftFirFilter&& other) noexcept
    : taps_(std::exchange(other.taps_, 0)),
      filter_spectrum_(std::move(other.filter_spectrum_)),
      double_spectrum_(std::move(other.double_spectrum_)),
      time_buffer_(std::move(other.time_buffer_)),
      double_time_buffer_(std::move(other.double_time_buffer_)),
      work_spectrum_(std::move(other.work_spectrum_)),
      output_buffer_(std::move(other.output_buffer_)),
      position_(std::exchange(other.position_, 0)),
      real_dft_(std::move(other.real_dft_)),
      double_dft_(std::move(other.double_dft_)) {}

FftFirFilter& FftFirFilter::operator=(FftFirFilter&& other) noexcept {
  if (this != &other) {
    taps_ = std::exchange(other.taps_, 0);
    filter_spectrum_ = std::move(other.filter_spectrum_);
    double_spectrum_ = std::move(other.double_spectrum_);
    time_buffer_ = std::move(other.time_buffer_);
    double_time_buffer_ = std::move(other.double_time_buffer_);
    work_spectrum_ = std::move(other.work_spectrum_);
    output_buffer_ = std::move(other.output_buffer_);
    position_ = std::exchange(other.position_, 0);
    real_dft_ = std::move(other.real_dft_);
    double_dft_ = std::move(other.double_dft_);
  }
  return *this;
}

void FftFirFilter::SetFir(const float* first, const float* last) {
  const int n = taps_;
  // A longer range would overrun the padded taps, a shorter one keep stale ones.
  HALVEX_ASSERT(last - first == n);
  const int b = transform_size();
  ippsConvert_32f64f(first, double_time_buffer_.data(), n);
  if (b - n > 0) ippsZero_64f(double_time_buffer_.data() + n, b - n);
  double_dft_.Forward(double_time_buffer_.data(), double_spectrum_.data());
  const double inv = std::pow(static_cast<double>(b), -1.0);
  for (int k = 0; k <= b / 2; ++k) {
    const std::complex<double> v = double_spectrum_[k];
    filter_spectrum_[k] = std::complex<float>(static_cast<float>(v.real() * inv), static_cast<float>(v.imag() * inv));
  }
}

void FftFirFilter::ProcessPiece(const float* bg, int L, float* out) {
  const int n = taps_;
  const int b = transform_size();
  ippsCopy_32f(bg, time_buffer_.data(), L);
  if (b - L > 0) ippsZero_32f(time_buffer_.data() + L, b - L);
  real_dft_.Forward(time_buffer_.data(), work_spectrum_.data());
  ippsMul_32fc_I(reinterpret_cast<const Ipp32fc*>(filter_spectrum_.data()),
                 reinterpret_cast<Ipp32fc*>(work_spectrum_.data()), b / 2 + 1);
  real_dft_.Backward(work_spectrum_.data(), time_buffer_.data());

  if (position_ + L - 1 + n > 2 * b) {
    const int p = position_;
    ippsMove_32f(output_buffer_.data() + p, output_buffer_.data(), 2 * b - p);
    ippsZero_32f(output_buffer_.data() + 2 * b - p, p);
    position_ = 0;
  }
  float* pending = output_buffer_.data() + position_;
  ippsAdd_32f(time_buffer_.data(), pending, out, L);
  if (n > 1) ippsAdd_32f_I(time_buffer_.data() + L, pending + L, n - 1);
  position_ += L;
}

void FftFirFilter::Process(const float* bg, const float* ed, float* out) {
  const int n = taps_;
  const int b = transform_size();
  int L = static_cast<int>(ed - bg);
  // Pieces of at most b - n + 1 samples: their linear convolution fits in b.
  const int piece = b - n + 1;
  while (L - 1 + n > b) {
    ProcessPiece(bg, piece, out);
    bg += piece;
    out += piece;
    L -= piece;
  }
  if (L > 0) ProcessPiece(bg, L, out);
}

DelayLine::DelayLine(int n)
    : delay_(CheckedDelay(n)), write_pos_(delay_ - 1), history_(static_cast<std::uint32_t>(3 * delay_)) {}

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

}  // namespace halvex
