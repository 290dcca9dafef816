// The painter's geometry and colours: curves in pixels and the gradient stops
// that dim each band where it is thick or steep.
#include <cmath>
#include <cstdlib>

#include "chart/channel_color.h"
#include "chart/chart_state.h"
#include "chart/curve_smoothing.h"

namespace orvanto {
namespace {

const double kLogLow = std::log10(50.0);
const double kLogHigh = std::log10(20000.0);

float AcrossChart(float x) {
  return static_cast<float>((static_cast<double>(x) - kLogLow) / (kLogHigh - kLogLow));
}

// A stop position in [0, 1]; a position that is not a number goes to 0.
float StopPosition(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

std::uint32_t ScaledColour(ArgbBytes c, float f) {
  const auto scale = [f](std::uint8_t byte) {
    return static_cast<std::uint32_t>(static_cast<float>(byte) * f);
  };
  return 0xff000000u | (scale(c.r) << 16) | (scale(c.g) << 8) | scale(c.b);
}

}  // namespace

Curve ChartState::curveToBezier(const Curve& points, int w, int h) const {
  Curve pixels;
  pixels.reserve(points.size());
  const float wf = static_cast<float>(w);
  const float hf = static_cast<float>(h);
  for (const CurvePoint& p : points) {
    pixels.push_back({wf * AcrossChart(p.x), hf * (1.0f - (p.y + 96.0f) / 96.0f)});
  }
  const Curve controls = pchipCurves() ? PchipBezier(pixels) : SmoothBezier(pixels);
  return ToBezierList(pixels, controls);
}

GradientStops ChartState::ComputeStops(const TrackStats& stats, int curve, float weight, int w, int h) {
  GradientStops stops;
  const Curve& now = stats.points;
  const Curve& before = stats.previous_points.size() == now.size() ? stats.previous_points : now;
  const std::size_t n = now.size();
  stops.positions.assign(n + 2, 0.0f);
  stops.colours.assign(n + 2, 0xff000000u);
  if (n == 0) return stops;

  const int ppd = std::abs(h / 96);
  const float ppdf = static_cast<float>(ppd);
  const float wf = static_cast<float>(w);
  std::vector<float> xn(n), mid(n);
  for (std::size_t k = 0; k < n; ++k) {
    xn[k] = AcrossChart(now[k].x);
    mid[k] = (now[k].y + before[k].y) / 2.0f;
  }
  const auto one_sided = [&](std::size_t a, std::size_t b) {
    return ppdf * std::fabs(mid[b] - mid[a]) / ((xn[b] - xn[a]) * wf);
  };
  const bool summary = curve == kTracks;
  for (std::size_t k = 0; k < n; ++k) {
    stops.positions[k + 1] = StopPosition(xn[k]);
    const float thickness = std::fabs(now[k].y - before[k].y) * ppdf;
    float slope = 0.0f;  // a lone point has no neighbour to slope toward
    if (n >= 2) {
      if (k == 0) {
        slope = one_sided(0, 1);
      } else if (k == n - 1) {
        slope = one_sided(n - 2, n - 1);
      } else {
        slope = 0.5f * one_sided(k - 1, k) + 0.5f * one_sided(k, k + 1);
      }
    }
    const float sum = 1.0f + thickness + slope;
    float f = weight * static_cast<float>(1.2 / static_cast<double>(sum));
    // NaN levels (or coincident points) must not reach a colour byte.
    if (!(f >= 0.0f)) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    const int owner = summary ? (k < stats.owners.size() ? stats.owners[k] : 0) : curve;
    stops.colours[k + 1] = ScaledColour(ChannelColor(owner), f);
  }
  stops.positions[0] = 0.0f;
  stops.positions[n + 1] = 1.0f;
  stops.colours[0] = stops.colours[1];
  stops.colours[n + 1] = stops.colours[n];
  return stops;
}

}  // namespace orvanto
