// What a new engine is built from.
#pragma once

#include <cstdint>

#include "model/parameters.h"

namespace orvanto {

struct RealtimeProcessorConfig {
  std::int32_t sample_rate = 44100;    // the processing rate, truncated
  std::int32_t channels = 2;           // of the engine: 1 or 2
  std::int32_t max_block_size = 1024;  // the largest host block
  ProcessorState initial_state;        // the processor's state at the build
};

}  // namespace orvanto
