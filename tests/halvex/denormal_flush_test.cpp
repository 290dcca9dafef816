#include "halvex/denormal_flush.h"

#include <gtest/gtest.h>

namespace {

#if HALVEX_HAS_MXCSR
// Inside the scope both modes are on and a denormal product is zero; after
// it the two bits are as before and every other control bit (here the
// rounding mode) is untouched. The status flags (the low six bits) record
// the product's underflow and are left out.
TEST(ScopedDenormalFlush, SetsBothModesAndRestoresThem) {
  using halvex::ScopedDenormalFlush;
  constexpr unsigned kModes = ScopedDenormalFlush::kFlushToZero | ScopedDenormalFlush::kDenormalsAreZero;
  constexpr unsigned kRoundTowardZero = 0x6000;
  constexpr unsigned kStatusFlags = 0x3f;
  const unsigned original = halvex::ReadMxcsr();
  for (unsigned bits : {0u, ScopedDenormalFlush::kFlushToZero, ScopedDenormalFlush::kDenormalsAreZero, kModes}) {
    const unsigned before = (original & ~kModes & ~kRoundTowardZero) | kRoundTowardZero | bits;
    halvex::WriteMxcsr(before);
    unsigned inside = 0;
    float product = 1.0f;
    {
      ScopedDenormalFlush flush;
      inside = halvex::ReadMxcsr();
      volatile float tiny = 1e-30f;
      product = tiny * 1e-10f;
    }
    const unsigned after = halvex::ReadMxcsr();
    halvex::WriteMxcsr(original);
    EXPECT_EQ(inside & kModes, kModes) << bits;
    EXPECT_EQ(inside & ~kModes & ~kStatusFlags, before & ~kModes & ~kStatusFlags) << bits;
    EXPECT_EQ(product, 0.0f) << bits;
    EXPECT_EQ(after & ~kStatusFlags, before & ~kStatusFlags) << bits;
  }
}
#endif

}  // namespace
