// Helpers shared by the engine tests: building processors, feeding signals.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/realtime_processor.h"
#include "support/host_block.h"

namespace orvanto::test {

inline RealtimeProcessorConfig MakeConfig(int sample_rate = 44100, int channels = 2, int max_block = 4096) {
  RealtimeProcessorConfig config;
  config.sample_rate = sample_rate;
  config.channels = channels;
  config.max_block_size = max_block;
  return config;
}

// Empties the process-wide shared track queue.
inline void DrainSharedQueue() {
  TrackBlock block;
  while ((*GetShared())->queue.pop(block)) {
  }
}

inline std::vector<float> Noise(std::size_t n, std::uint32_t seed, float amplitude = 0.5f) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-amplitude, amplitude);
  std::vector<float> out(n);
  for (auto& x : out) x = dist(rng);
  return out;
}

inline std::vector<float> Sine(std::size_t n, double freq, double fs, float amplitude) {
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * freq * i / fs));
  return out;
}

// Runs `total` samples through the processor in host blocks of `block`;
// fill(block, offset, n) sets the inputs of each host block; returns the
// output channels.
inline std::vector<std::vector<float>> RunBlocks(RealtimeProcessor& processor, HostBlock& host, int total, int block,
                                           const std::function<void(HostBlock&, int, int)>& fill) {
  std::vector<std::vector<float>> out(static_cast<std::size_t>(host.channels()), std::vector<float>(total));
  for (int pos = 0; pos < total; pos += block) {
    const int n = std::min(block, total - pos);
    fill(host, pos, n);
    processor.Process(host.data(n));
    host.changes().Clear();
    for (int c = 0; c < host.channels(); ++c) std::copy(host.out(c), host.out(c) + n, out[c].begin() + pos);
  }
  return out;
}

}  // namespace orvanto::test
