#include "support/host_block.h"

namespace orvanto::test {

HostBlock::HostBlock(int channels, int max_block) : channels_(channels), max_block_(max_block) {
  in_samples_.assign(static_cast<std::size_t>(kInputs * channels), std::vector<float>(max_block, 0.0f));
  out_samples_.assign(static_cast<std::size_t>(channels), std::vector<float>(max_block, 0.0f));
  in_pointers_.resize(static_cast<std::size_t>(kInputs * channels));
  out_pointers_.resize(static_cast<std::size_t>(channels));
  inputs_.resize(kInputs);
  for (int b = 0; b < kInputs; ++b) {
    for (int c = 0; c < channels; ++c) in_pointers_[b * channels + c] = in_samples_[b * channels + c].data();
    inputs_[b].numChannels = channels;
    inputs_[b].channelBuffers32 = &in_pointers_[b * channels];
  }
  for (int c = 0; c < channels; ++c) out_pointers_[c] = out_samples_[c].data();
  output_.numChannels = channels;
  output_.channelBuffers32 = out_pointers_.data();
  data_.symbolicSampleSize = Vst::kSample32;
  data_.numInputs = kInputs;
  data_.numOutputs = 1;
  data_.inputs = inputs_.data();
  data_.outputs = &output_;
  data_.inputParameterChanges = &changes_;
}

}  // namespace orvanto::test
