// SHA-256 against published and sha256sum-computed digests.
#include "processor/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const orvanto::Sha256::Digest& d) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : d) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

struct Vector {
  std::string input;
  const char* digest;
};

// Digests from sha256sum (the empty input and "abc" are also the FIPS 180-4
// examples); 55, 56, 63 and 64 bytes cover one and two padding blocks.
const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

TEST(Sha256, KnownDigestsInOneCall) {
  for (const Vector& v : kVectors) EXPECT_EQ(Hex(orvanto::Sha256Of(v.input)), v.digest) << v.input.size();
}

TEST(Sha256, PiecesGiveTheSameDigest) {
  for (const Vector& v : kVectors) {
    for (std::size_t first : {std::size_t{1}, std::size_t{63}}) {
      orvanto::Sha256 sha;
      const std::size_t a = std::min(first, v.input.size());
      sha.add(v.input.data(), a);
      sha.add(nullptr, 0);
      sha.add(v.input.data() + a, v.input.size() - a);
      EXPECT_EQ(Hex(sha.getHash()), v.digest) << v.input.size() << " " << first;
    }
    orvanto::Sha256 bytewise;
    for (char c : v.input) bytewise.add(&c, 1);
    EXPECT_EQ(Hex(bytewise.getHash()), v.digest);
  }
}

TEST(Sha256, DigestLeavesTheObjectAsItWas) {
  orvanto::Sha256 sha;
  sha.add("ab");
  EXPECT_EQ(Hex(sha.getHash()), Hex(orvanto::Sha256Of("ab")));
  EXPECT_EQ(Hex(sha.getHash()), Hex(orvanto::Sha256Of("ab")));
  sha.add("c");
  EXPECT_EQ(Hex(sha.getHash()), kVectors[1].digest);
}

TEST(Sha256, LongInput) {
  // One million 'a' (FIPS 180-4 example), added in uneven pieces.
  const std::string chunk(997, 'a');
  orvanto::Sha256 sha;
  std::size_t left = 1000000;
  while (left > 0) {
    const std::size_t n = std::min(left, chunk.size());
    sha.add(chunk.data(), n);
    left -= n;
  }
  EXPECT_EQ(Hex(sha.getHash()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
