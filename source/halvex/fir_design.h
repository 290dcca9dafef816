// FIR design: complex Kaiser-windowed band-pass filters and Hann windows (as
// smoothing kernels). Allocates; meant for set-up, not for a real-time path.
#pragma once

#include <complex>
#include <vector>

namespace halvex {

// Modified Bessel function of the first kind, order 0; even; I0(0) == 1.
// NaN gives NaN and either infinity gives +infinity.
double BesselI0(double x);

// Value at position k (0..N) of a Kaiser window of N + 1 points with shape
// alpha (Bessel argument pi * alpha).
double KaiserWindow(double k, double N, double alpha);

// n taps (n odd) of the complex filter passing [lo, hi] (cycles per sample),
// windowed by a Kaiser window of shape alpha. Index j holds lag j - (n-1)/2.
std::vector<std::complex<float>> DesignBandPassFir(int n, double lo, double hi, double alpha);

// Periodic Hann window of n points times scale into out[0..n-1]; with
// scale 1/n the values sum to 0.5.
void HannWindow(int n, float* out, double scale);

}  // namespace halvex
