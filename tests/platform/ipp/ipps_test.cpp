#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ipps.h"

// External linkage, so that the store that keeps the block is not dropped.
extern Ipp8u* kept_plan_block;
Ipp8u* kept_plan_block = nullptr;

namespace {

TEST(IppsMalloc, SixtyFourByteAlignedAndNullForNothing) {
  for (int n : {1, 3, 64, 1000}) {
    Ipp8u* p = ippsMalloc_8u(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
    EXPECT_EQ(ippsZero_8u(p, n), ippStsNoErr);
    ippsFree(p);
  }
  EXPECT_EQ(ippsMalloc_8u(0), nullptr);
  EXPECT_EQ(ippsMalloc_32fc(-1), nullptr);
  ippsFree(nullptr);
}

TEST(IppsDft, GetSizeRefusesBadLengthsAndFlagsWithZeroSizes) {
  using GetSize = IppStatus (*)(int, int, IppHintAlgorithm, int*, int*, int*);
  for (GetSize get : {GetSize{ippsDFTGetSize_C_32fc}, GetSize{ippsDFTGetSize_R_32f}, GetSize{ippsDFTGetSize_R_64f}}) {
    for (int length : {0, -1, -1000}) {
      int plan = 7, init = 7, work = 7;
      EXPECT_LT(get(length, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &plan, &init, &work), 0);
      EXPECT_EQ(plan + init + work, 0);
    }
    int plan = 7, init = 7, work = 7;
    EXPECT_LT(get(64, IPP_FFT_DIV_INV_BY_N, ippAlgHintNone, &plan, &init, &work), 0);
    EXPECT_EQ(plan + init + work, 0);
    EXPECT_EQ(get(64, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &plan, &init, &work), ippStsNoErr);
    EXPECT_GT(plan, 0);
  }
}

TEST(IppsDft, TransformsOnAnUninitialisedSpecTouchNothing) {
  int spec_size = 0, init_size = 0, work_size = 0;
  ASSERT_EQ(ippsDFTGetSize_R_32f(16, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &spec_size, &init_size, &work_size), 0);
  Ipp8u* plan = ippsMalloc_8u(spec_size);
  ippsZero_8u(plan, spec_size);
  Ipp8u* work = ippsMalloc_8u(work_size);
  std::vector<float> src(18, 2.0f), dst(18, 3.0f);
  const auto* s = reinterpret_cast<const IppsDFTSpec_R_32f*>(plan);
  EXPECT_LT(ippsDFTFwd_RToCCS_32f(src.data(), dst.data(), s, work), 0);
  EXPECT_LT(ippsDFTInv_CCSToR_32f(src.data(), dst.data(), s, work), 0);
  EXPECT_LT(ippsDFTFwd_RToCCS_32f(src.data(), dst.data(), nullptr, work), 0);
  EXPECT_EQ(dst, std::vector<float>(18, 3.0f));
  // A real-kind plan is not a complex one.
  ASSERT_EQ(ippsDFTInit_R_32f(16, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, reinterpret_cast<IppsDFTSpec_R_32f*>(plan),
                              nullptr),
            0);
  std::vector<Ipp32fc> c(16, Ipp32fc{1, 1});
  EXPECT_LT(ippsDFTFwd_CToC_32fc(c.data(), c.data(), reinterpret_cast<const IppsDFTSpec_C_32fc*>(plan), nullptr), 0);
  EXPECT_EQ(c[0].re, 1.0f);
  EXPECT_EQ(ippsDFTFwd_RToCCS_32f(src.data(), dst.data(), s, work), 0);
  EXPECT_EQ(dst[0], 32.0f);
  ippsFree(work);
  // Plans are never destroyed: the block that holds them stays.
  kept_plan_block = plan;
}

// A batch of complex DFTs either gives the bits of its transforms run one at
// a time through the one-transform plan, aligned, unaligned and in place, or
// is refused; lengths that are not multiples of 8 are always refused.
TEST(IppsDft, BatchesGiveTheBitsOfOneAtATimeOrAreRefused) {
  struct Case {
    int length, count;
    bool refused;  // known to be refused whatever FFTW plans
  };
  const Case cases[] = {{16, 2, false}, {32, 22, false}, {32, 32, false}, {64, 13, false},
                        {128, 4, false}, {12, 4, true},  {7, 3, true}};
  // Plans are never destroyed: the blocks that hold them stay reachable.
  static auto* kept = new std::vector<Ipp8u*>;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " x " << c.count);
    const auto one = [](int n) {
      int spec = 0, init = 0, work = 0;
      ippsDFTGetSize_C_32fc(n, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &spec, &init, &work);
      Ipp8u* block = ippsMalloc_8u(spec);
      ippsZero_8u(block, spec);
      EXPECT_EQ(ippsDFTInit_C_32fc(n, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone,
                                   reinterpret_cast<IppsDFTSpec_C_32fc*>(block), nullptr),
                ippStsNoErr);
      return block;
    };
    int spec = 0, init = 0, work = 0;
    ASSERT_EQ(ippsDFTGetSizeBatch_C_32fc(c.length, c.count, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &spec, &init, &work),
              ippStsNoErr);
    Ipp8u* batch = ippsMalloc_8u(spec);
    ippsZero_8u(batch, spec);
    const IppStatus status = ippsDFTInitBatch_C_32fc(c.length, c.count, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone,
                                                     reinterpret_cast<IppsDFTSpec_C_32fc*>(batch), nullptr);
    kept->push_back(batch);
    if (c.refused) {
      EXPECT_EQ(status, ippStsNotSupportedModeErr);
      continue;
    }
    if (status == ippStsNotSupportedModeErr) continue;  // FFTW's batch would round otherwise
    ASSERT_EQ(status, ippStsNoErr);
    Ipp8u* single = one(c.length);
    kept->push_back(single);
    const auto* batch_spec = reinterpret_cast<const IppsDFTSpec_C_32fc*>(batch);
    const auto* single_spec = reinterpret_cast<const IppsDFTSpec_C_32fc*>(single);
    const int total = c.length * c.count;
    // One element more, so that an offset of one gives unaligned arrays.
    Ipp32fc* src = ippsMalloc_32fc(total + 1);
    Ipp32fc* a = ippsMalloc_32fc(total + 1);
    Ipp32fc* b = ippsMalloc_32fc(total + 1);
    for (int i = 0; i <= total; ++i) src[i] = Ipp32fc{std::sin(0.37f * i), std::cos(1.1f * i) - 0.25f};
    using Run = IppStatus (*)(const Ipp32fc*, Ipp32fc*, const IppsDFTSpec_C_32fc*, Ipp8u*);
    for (Run run : {Run{ippsDFTFwd_CToC_32fc}, Run{ippsDFTInv_CToC_32fc}}) {
      for (int offset : {0, 1}) {
        ASSERT_EQ(run(src + offset, a + offset, batch_spec, nullptr), ippStsNoErr);
        for (int t = 0; t < c.count; ++t) {
          ASSERT_EQ(run(src + offset + t * c.length, b + offset + t * c.length, single_spec, nullptr), ippStsNoErr);
        }
        EXPECT_EQ(std::memcmp(a + offset, b + offset, static_cast<std::size_t>(total) * sizeof(Ipp32fc)), 0)
            << "offset " << offset;
      }
      std::memcpy(a, src, static_cast<std::size_t>(total) * sizeof(Ipp32fc));
      std::memcpy(b, src, static_cast<std::size_t>(total) * sizeof(Ipp32fc));
      ASSERT_EQ(run(a, a, batch_spec, nullptr), ippStsNoErr);
      for (int t = 0; t < c.count; ++t) ASSERT_EQ(run(b + t * c.length, b + t * c.length, single_spec, nullptr), 0);
      EXPECT_EQ(std::memcmp(a, b, static_cast<std::size_t>(total) * sizeof(Ipp32fc)), 0) << "in place";
    }
    ippsFree(src);
    ippsFree(a);
    ippsFree(b);
  }
}

TEST(IppsVector, ComplexArithmetic) {
  const std::vector<Ipp32fc> a = {{1, 2}, {3, -4}, {0, 1}};
  const std::vector<Ipp32fc> b = {{5, 6}, {-1, 2}, {0, 1}};
  std::vector<Ipp32fc> out(3);
  ASSERT_EQ(ippsMul_32fc(a.data(), b.data(), out.data(), 3), 0);
  EXPECT_EQ(out[0].re, -7.0f);
  EXPECT_EQ(out[0].im, 16.0f);
  EXPECT_EQ(out[1].re, 5.0f);
  EXPECT_EQ(out[1].im, 10.0f);
  EXPECT_EQ(out[2].re, -1.0f);
  ASSERT_EQ(ippsAddProduct_32fc(a.data(), b.data(), out.data(), 3), 0);
  EXPECT_EQ(out[0].re, -14.0f);
  EXPECT_EQ(out[0].im, 32.0f);
  ASSERT_EQ(ippsMulC_32fc(a.data(), Ipp32fc{0.5f, 0}, out.data(), 3), 0);
  EXPECT_EQ(out[1].re, 1.5f);
  EXPECT_EQ(out[1].im, -2.0f);
  ASSERT_EQ(ippsConj_32fc(a.data(), out.data(), 3), 0);
  EXPECT_EQ(out[0].im, -2.0f);
  ASSERT_EQ(ippsFlip_32fc(a.data(), out.data(), 3), 0);
  EXPECT_EQ(out[0].re, 0.0f);
  EXPECT_EQ(out[2].re, 1.0f);
  std::vector<Ipp32fc> in_place = a;
  ASSERT_EQ(ippsFlip_32fc_I(in_place.data(), 3), 0);
  EXPECT_EQ(in_place[0].im, 1.0f);
  EXPECT_EQ(in_place[2].im, 2.0f);
}

TEST(IppsVector, MoveOverlapsAndBadArgumentsAreRefused) {
  std::vector<float> v = {1, 2, 3, 4, 5};
  ASSERT_EQ(ippsMove_32f(v.data() + 1, v.data(), 4), 0);
  EXPECT_EQ(v, (std::vector<float>{2, 3, 4, 5, 5}));
  ASSERT_EQ(ippsMove_32f(v.data(), v.data() + 1, 4), 0);
  EXPECT_EQ(v, (std::vector<float>{2, 2, 3, 4, 5}));
  EXPECT_EQ(ippsZero_32f(v.data(), 0), ippStsSizeErr);
  EXPECT_EQ(ippsCopy_32f(nullptr, v.data(), 3), ippStsNullPtrErr);
  std::vector<double> d(3);
  ASSERT_EQ(ippsConvert_32f64f(v.data(), d.data(), 3), 0);
  EXPECT_EQ(d[2], 3.0);
  std::vector<float> sum(3);
  ASSERT_EQ(ippsAdd_32f(v.data(), v.data() + 1, sum.data(), 3), 0);
  EXPECT_EQ(sum, (std::vector<float>{4, 5, 7}));
}

}  // namespace
