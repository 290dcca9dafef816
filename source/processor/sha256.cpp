#include "processor/sha256.h"

#include <cstring>

namespace orvanto {
namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t kInitialHash[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256() noexcept : byte_count_(0), buffered_(0), buffer_{} {
  std::memcpy(chain_, kInitialHash, sizeof(chain_));
}

void Sha256::Compress(const std::uint8_t block[64]) noexcept {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
           (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = chain_[0], b = chain_[1], c = chain_[2], d = chain_[3];
  std::uint32_t e = chain_[4], f = chain_[5], g = chain_[6], h = chain_[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const std::uint32_t choose = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choose + kRoundConstants[i] + w[i];
    const std::uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  chain_[0] += a;
  chain_[1] += b;
  chain_[2] += c;
  chain_[3] += d;
  chain_[4] += e;
  chain_[5] += f;
  chain_[6] += g;
  chain_[7] += h;
}

void Sha256::add(const void* bytes, std::size_t length) noexcept {
  if (length == 0) return;
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  byte_count_ += length;
  if (buffered_ > 0) {
    const std::size_t take = length < 64 - buffered_ ? length : 64 - buffered_;
    std::memcpy(buffer_ + buffered_, in, take);
    buffered_ += take;
    in += take;
    length -= take;
    if (buffered_ < 64) return;
    Compress(buffer_);
    buffered_ = 0;
  }
  while (length >= 64) {
    Compress(in);
    in += 64;
    length -= 64;
  }
  if (length > 0) {
    std::memcpy(buffer_, in, length);
    buffered_ = length;
  }
}

void Sha256::getHash(std::uint8_t out[kDigestSize]) noexcept {
  std::uint32_t saved_chain[8];
  std::memcpy(saved_chain, chain_, sizeof(chain_));

  const std::uint64_t bit_count = byte_count_ * 8;
  std::uint8_t tail[128] = {};
  std::memcpy(tail, buffer_, buffered_);
  tail[buffered_] = 0x80;
  // One final block when the length still fits after the 0x80 byte, else two.
  const std::size_t tail_size = buffered_ + 1 + 8 <= 64 ? 64 : 128;
  for (int i = 0; i < 8; ++i) {
    tail[tail_size - 1 - i] = static_cast<std::uint8_t>(bit_count >> (8 * i));
  }
  Compress(tail);
  if (tail_size == 128) Compress(tail + 64);

  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<std::uint8_t>(chain_[i] >> 24);
    out[4 * i + 1] = static_cast<std::uint8_t>(chain_[i] >> 16);
    out[4 * i + 2] = static_cast<std::uint8_t>(chain_[i] >> 8);
    out[4 * i + 3] = static_cast<std::uint8_t>(chain_[i]);
  }
  std::memcpy(chain_, saved_chain, sizeof(chain_));
}

Sha256::Digest Sha256::getHash() noexcept {
  Digest digest;
  getHash(digest.data());
  return digest;
}

Sha256::Digest Sha256Of(std::string_view text) noexcept {
  Sha256 sha;
  sha.add(text);
  return sha.getHash();
}

}  // namespace orvanto
