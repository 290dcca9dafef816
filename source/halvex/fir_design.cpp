#include "halvex/fir_design.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "halvex/assert.h"

namespace halvex {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Below this the power series in (x/2)^2 converges to full precision; above
// it the asymptotic expansion does (both to about 2e-15 relative).
constexpr double kSeriesLimit = 30.0;

double BesselI0Series(double a) {
  const double c = a * a * 0.25;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 500; ++k) {
    term *= c / (static_cast<double>(k) * k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

// I0(a) ~ exp(a) / sqrt(2 pi a) * sum_k ((2k-1)!!)^2 / (k! (8a)^k).
double BesselI0Asymptotic(double a) {
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 200; ++k) {
    const double odd = 2.0 * k - 1.0;
    term *= odd * odd / (8.0 * a * k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  // exp(a) is split so that results just below the overflow limit stay finite.
  const double half = std::exp(0.5 * a);
  return half * (half * sum / std::sqrt(kTwoPi * a));
}

// Separate so that the assertion compares like types and reads as it does.
void CheckTapCount(const std::vector<std::complex<float>>& fir, std::size_t n) {
  HALVEX_ASSERT(fir.size() == n);
}

}  // namespace

double BesselI0(double x) {
  // Guards first: NaN and infinities must not reach a loop or a table index.
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return std::numeric_limits<double>::infinity();
  const double a = std::fabs(x);
  if (a < kSeriesLimit) return BesselI0Series(a);
  return BesselI0Asymptotic(a);
}

double KaiserWindow(double k, double N, double alpha) {
  const double d = 2.0 * k / N - 1.0;
  const double s = std::sqrt(1.0 - d * d);
  return BesselI0(kPi * alpha * s) / BesselI0(kPi * alpha);
}

std::vector<std::complex<float>> DesignBandPassFir(int n, double lo, double hi, double alpha) {
  HALVEX_ASSERT(n % 2 == 1);
  std::vector<std::complex<float>> fir;
  fir.reserve(static_cast<std::size_t>(n));
  const int half = (n - 1) / 2;
  for (int m = -half; m <= half; ++m) {
    if (m == 0) {
      fir.emplace_back(static_cast<float>(hi - lo), 0.0f);
      continue;
    }
    const double w = KaiserWindow(m + half, n - 1, alpha);
    const double omega = kTwoPi * m;
    const std::complex<double> i_omega(0.0, omega);
    const std::complex<double> tap =
        (std::exp(std::complex<double>(0.0, omega * hi)) - std::exp(std::complex<double>(0.0, omega * lo))) /
        i_omega * w;
    fir.emplace_back(static_cast<float>(tap.real()), static_cast<float>(tap.imag()));
  }
  CheckTapCount(fir, static_cast<std::size_t>(n));
  return fir;
}

void HannWindow(int n, float* out, double scale) {
  if (n <= 0) return;
  const double step = kTwoPi / n;
  for (int i = 0; i < n; ++i) {
    double v = 0.5 - 0.5 * std::cos(i * step);
    if (v < 0.0) v = 0.0;
    out[i] = static_cast<float>(v * scale);
  }
}

}  // namespace halvex
