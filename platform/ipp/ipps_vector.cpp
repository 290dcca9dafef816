// Vector operations of our IPP layer as plain loops the compiler vectorises.
// Complex products are written out by hand: std::complex's operator* goes
// through the slow NaN-recovering path.
#include <cstring>

#include "ipps.h"

// The hot loops get an AVX2 clone beside the baseline one where the platform
// can pick between them at load time (ELF ifuncs). No FMA: both clones round
// alike, so results do not depend on the machine.
// GCC only: clang (14) emits the resolver of such clones but not the clones,
// so a clang build would not link; sanitizer builds keep one version too.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define HX_IPP_HOT __attribute__((target_clones("avx2", "default")))
#else
#define HX_IPP_HOT
#endif

namespace {

template <typename P>
bool Bad(P p) {
  return p == nullptr;
}
template <typename P, typename... Rest>
bool Bad(P p, Rest... rest) {
  return p == nullptr || Bad(rest...);
}

#define HX_IPP_CHECK(len, ...)                       \
  do {                                               \
    if (Bad(__VA_ARGS__)) return ippStsNullPtrErr;   \
    if ((len) < 1) return ippStsSizeErr;             \
  } while (0)

template <typename T>
IppStatus Zero(T* dst, int len) {
  HX_IPP_CHECK(len, dst);
  std::memset(dst, 0, static_cast<std::size_t>(len) * sizeof(T));
  return ippStsNoErr;
}

template <typename T>
IppStatus Copy(const T* src, T* dst, int len) {
  HX_IPP_CHECK(len, src, dst);
  if (src != dst) std::memcpy(dst, src, static_cast<std::size_t>(len) * sizeof(T));
  return ippStsNoErr;
}

template <typename T>
IppStatus Move(const T* src, T* dst, int len) {
  HX_IPP_CHECK(len, src, dst);
  std::memmove(dst, src, static_cast<std::size_t>(len) * sizeof(T));
  return ippStsNoErr;
}

}  // namespace

extern "C" {

IppStatus ippsZero_8u(Ipp8u* pDst, int len) { return Zero(pDst, len); }
IppStatus ippsZero_32f(Ipp32f* pDst, int len) { return Zero(pDst, len); }
IppStatus ippsZero_64f(Ipp64f* pDst, int len) { return Zero(pDst, len); }
IppStatus ippsZero_32fc(Ipp32fc* pDst, int len) { return Zero(pDst, len); }
IppStatus ippsCopy_8u(const Ipp8u* pSrc, Ipp8u* pDst, int len) { return Copy(pSrc, pDst, len); }
IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len) { return Copy(pSrc, pDst, len); }
IppStatus ippsCopy_64f(const Ipp64f* pSrc, Ipp64f* pDst, int len) { return Copy(pSrc, pDst, len); }
IppStatus ippsCopy_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len) { return Copy(pSrc, pDst, len); }
IppStatus ippsMove_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len) { return Move(pSrc, pDst, len); }
IppStatus ippsMove_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len) { return Move(pSrc, pDst, len); }

IppStatus ippsConvert_32f64f(const Ipp32f* pSrc, Ipp64f* pDst, int len) {
  HX_IPP_CHECK(len, pSrc, pDst);
  for (int i = 0; i < len; ++i) pDst[i] = static_cast<Ipp64f>(pSrc[i]);
  return ippStsNoErr;
}

IppStatus ippsConvert_64f32f(const Ipp64f* pSrc, Ipp32f* pDst, int len) {
  HX_IPP_CHECK(len, pSrc, pDst);
  for (int i = 0; i < len; ++i) pDst[i] = static_cast<Ipp32f>(pSrc[i]);
  return ippStsNoErr;
}

HX_IPP_HOT IppStatus ippsAdd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len) {
  HX_IPP_CHECK(len, pSrc1, pSrc2, pDst);
  for (int i = 0; i < len; ++i) pDst[i] = pSrc1[i] + pSrc2[i];
  return ippStsNoErr;
}

HX_IPP_HOT IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len) {
  HX_IPP_CHECK(len, pSrc, pSrcDst);
  for (int i = 0; i < len; ++i) pSrcDst[i] += pSrc[i];
  return ippStsNoErr;
}

IppStatus ippsAdd_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pDst, int len) {
  HX_IPP_CHECK(len, pSrc1, pSrc2, pDst);
  return ippsAdd_32f(&pSrc1->re, &pSrc2->re, &pDst->re, len <= (1 << 30) ? 2 * len : 0);
}

IppStatus ippsAdd_32fc_I(const Ipp32fc* pSrc, Ipp32fc* pSrcDst, int len) {
  HX_IPP_CHECK(len, pSrc, pSrcDst);
  return ippsAdd_32f_I(&pSrc->re, &pSrcDst->re, len <= (1 << 30) ? 2 * len : 0);
}

HX_IPP_HOT IppStatus ippsMul_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pDst, int len) {
  HX_IPP_CHECK(len, pSrc1, pSrc2, pDst);
  for (int i = 0; i < len; ++i) {
    const float ar = pSrc1[i].re, ai = pSrc1[i].im, br = pSrc2[i].re, bi = pSrc2[i].im;
    pDst[i].re = ar * br - ai * bi;
    pDst[i].im = ar * bi + ai * br;
  }
  return ippStsNoErr;
}

IppStatus ippsMul_32fc_I(const Ipp32fc* pSrc, Ipp32fc* pSrcDst, int len) {
  return ippsMul_32fc(pSrc, pSrcDst, pSrcDst, len);
}

HX_IPP_HOT IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len) {
  HX_IPP_CHECK(len, pSrcDst);
  for (int i = 0; i < len; ++i) pSrcDst[i] *= val;
  return ippStsNoErr;
}

IppStatus ippsMulC_64f_I(Ipp64f val, Ipp64f* pSrcDst, int len) {
  HX_IPP_CHECK(len, pSrcDst);
  for (int i = 0; i < len; ++i) pSrcDst[i] *= val;
  return ippStsNoErr;
}

HX_IPP_HOT IppStatus ippsMulC_32fc(const Ipp32fc* pSrc, Ipp32fc val, Ipp32fc* pDst, int len) {
  HX_IPP_CHECK(len, pSrc, pDst);
  for (int i = 0; i < len; ++i) {
    const float ar = pSrc[i].re, ai = pSrc[i].im;
    pDst[i].re = ar * val.re - ai * val.im;
    pDst[i].im = ar * val.im + ai * val.re;
  }
  return ippStsNoErr;
}

IppStatus ippsMulC_32fc_I(Ipp32fc val, Ipp32fc* pSrcDst, int len) {
  return ippsMulC_32fc(pSrcDst, val, pSrcDst, len);
}

HX_IPP_HOT IppStatus ippsAddProduct_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pSrcDst, int len) {
  HX_IPP_CHECK(len, pSrc1, pSrc2, pSrcDst);
  for (int i = 0; i < len; ++i) {
    const float ar = pSrc1[i].re, ai = pSrc1[i].im, br = pSrc2[i].re, bi = pSrc2[i].im;
    pSrcDst[i].re += ar * br - ai * bi;
    pSrcDst[i].im += ar * bi + ai * br;
  }
  return ippStsNoErr;
}

HX_IPP_HOT IppStatus ippsConj_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len) {
  HX_IPP_CHECK(len, pSrc, pDst);
  for (int i = 0; i < len; ++i) {
    pDst[i].re = pSrc[i].re;
    pDst[i].im = -pSrc[i].im;
  }
  return ippStsNoErr;
}

IppStatus ippsConj_32fc_I(Ipp32fc* pSrcDst, int len) { return ippsConj_32fc(pSrcDst, pSrcDst, len); }

IppStatus ippsFlip_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len) {
  HX_IPP_CHECK(len, pSrc, pDst);
  if (pSrc == pDst) return ippsFlip_32fc_I(pDst, len);
  for (int i = 0; i < len; ++i) pDst[i] = pSrc[len - 1 - i];
  return ippStsNoErr;
}

IppStatus ippsFlip_32fc_I(Ipp32fc* pSrcDst, int len) {
  HX_IPP_CHECK(len, pSrcDst);
  for (int i = 0, j = len - 1; i < j; ++i, --j) {
    const Ipp32fc t = pSrcDst[i];
    pSrcDst[i] = pSrcDst[j];
    pSrcDst[j] = t;
  }
  return ippStsNoErr;
}

}  // extern "C"
