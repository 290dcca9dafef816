// SHA-256 (FIPS 180-4), used to derive the module's class identifiers from
// their names so that they never change for a given name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvanto {

class Sha256 {
 public:
  static constexpr std::size_t kDigestSize = 32;
  using Digest = std::array<std::uint8_t, kDigestSize>;

  Sha256() noexcept;

  void add(const void* bytes, std::size_t length) noexcept;
  void add(std::string_view text) noexcept { add(text.data(), text.size()); }

  // Writes the digest of everything added so far. The object is left as it was
  // before padding, so more bytes may still be added.
  void getHash(std::uint8_t out[kDigestSize]) noexcept;
  Digest getHash() noexcept;

 private:
  void Compress(const std::uint8_t block[64]) noexcept;

  std::uint64_t byte_count_;
  std::size_t buffered_;
  std::uint8_t buffer_[64];
  std::uint32_t chain_[8];
};

// One-call convenience.
Sha256::Digest Sha256Of(std::string_view text) noexcept;

}  // namespace orvanto
