// DFTs of our IPP layer on FFTW3. The spec block that the caller
// allocates holds the FFTW plans; plans are made with FFTW_ESTIMATE only
// (deterministic, never writes into the planning arrays), under one
// process-wide planner lock, and are never destroyed.
#include <fftw3.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "ipp_planner.h"
#include "ipps.h"

namespace hx_ipp {

namespace {
thread_local bool planner_lock_held = false;
}

std::mutex& PlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

bool PlannerLockHeldByThisThread() { return planner_lock_held; }

}  // namespace hx_ipp

namespace {

class PlannerLock {
 public:
  PlannerLock() : guard_(hx_ipp::PlannerMutex()) { hx_ipp::planner_lock_held = true; }
  ~PlannerLock() { hx_ipp::planner_lock_held = false; }
  PlannerLock(const PlannerLock&) = delete;
  PlannerLock& operator=(const PlannerLock&) = delete;

 private:
  std::lock_guard<std::mutex> guard_;
};

constexpr std::uint32_t kPlanMagic = 0x48584446u;
enum class Kind : std::int32_t { kComplexFloat = 1, kRealFloat = 2, kRealDouble = 3 };
// Plan variants: FFTW's new-array execution needs the plan's alignment and
// in-placeness, so each direction keeps one plan per case it may meet.
enum Variant { kAligned = 0, kUnaligned = 1, kInPlace = 2, kVariants = 3 };

struct Plan {
  std::uint32_t magic;
  Kind kind;
  std::int32_t length;
  std::int32_t count;  // transforms per call (complex batches; 0 means 1)
  void* forward[kVariants];
  void* inverse[kVariants];
};

constexpr int kBlock = 64;
constexpr long long RoundUp(long long n) { return (n + kBlock - 1) / kBlock * kBlock; }

template <typename T>
struct Fftw;

template <>
struct Fftw<float> {
  using Complex = fftwf_complex;
  using PlanType = fftwf_plan;
  static int AlignmentOf(const float* p) { return fftwf_alignment_of(const_cast<float*>(p)); }
  static PlanType R2C(int n, float* in, Complex* out, unsigned flags) {
    return fftwf_plan_dft_r2c_1d(n, in, out, flags);
  }
  static PlanType C2R(int n, Complex* in, float* out, unsigned flags) {
    return fftwf_plan_dft_c2r_1d(n, in, out, flags);
  }
  static void ExecuteR2C(void* plan, const float* in, float* out) {
    fftwf_execute_dft_r2c(static_cast<PlanType>(plan), const_cast<float*>(in),
                          reinterpret_cast<Complex*>(out));
  }
  static void ExecuteC2R(void* plan, float* in, float* out) {
    fftwf_execute_dft_c2r(static_cast<PlanType>(plan), reinterpret_cast<Complex*>(in), out);
  }
  static constexpr Kind kKind = Kind::kRealFloat;
};

template <>
struct Fftw<double> {
  using Complex = fftw_complex;
  using PlanType = fftw_plan;
  static int AlignmentOf(const double* p) { return fftw_alignment_of(const_cast<double*>(p)); }
  static PlanType R2C(int n, double* in, Complex* out, unsigned flags) {
    return fftw_plan_dft_r2c_1d(n, in, out, flags);
  }
  static PlanType C2R(int n, Complex* in, double* out, unsigned flags) {
    return fftw_plan_dft_c2r_1d(n, in, out, flags);
  }
  static void ExecuteR2C(void* plan, const double* in, double* out) {
    fftw_execute_dft_r2c(static_cast<PlanType>(plan), const_cast<double*>(in),
                         reinterpret_cast<Complex*>(out));
  }
  static void ExecuteC2R(void* plan, double* in, double* out) {
    fftw_execute_dft_c2r(static_cast<PlanType>(plan), reinterpret_cast<Complex*>(in), out);
  }
  static constexpr Kind kKind = Kind::kRealDouble;
};

struct Sizes {
  long long spec_block;
  long long init;
  long long work;
};

// Byte counts of one length (count transforms of it); false when they do
// not fit an int.
bool ComputeSizes(Kind kind, int length, Sizes& sizes, int count = 1) {
  const long long n = length;
  switch (kind) {
    case Kind::kComplexFloat:
      sizes = {sizeof(Plan), 2 * RoundUp(n * count * 8), 0};
      break;
    case Kind::kRealFloat:
      sizes = {sizeof(Plan), RoundUp(n * 4) + RoundUp((n / 2 + 1) * 8), (n / 2 + 1) * 8};
      break;
    case Kind::kRealDouble:
      sizes = {sizeof(Plan), RoundUp(n * 8) + RoundUp((n / 2 + 1) * 16), (n / 2 + 1) * 16};
      break;
  }
  return sizes.init <= INT_MAX && sizes.work <= INT_MAX;
}

IppStatus GetSize(Kind kind, int length, int flag, int* spec_size, int* init_size, int* work_size, int count = 1) {
  if (spec_size == nullptr || init_size == nullptr || work_size == nullptr) return ippStsNullPtrErr;
  *spec_size = *init_size = *work_size = 0;
  if (length < 1 || count < 1 || length > INT_MAX / count) return ippStsSizeErr;
  if (flag != IPP_FFT_NODIV_BY_ANY) return ippStsFftFlagErr;
  Sizes sizes;
  if (!ComputeSizes(kind, length, sizes, count)) return ippStsSizeErr;
  *spec_size = static_cast<int>(sizes.spec_block);
  *init_size = static_cast<int>(sizes.init);
  *work_size = static_cast<int>(sizes.work);
  return ippStsNoErr;
}

// Plans every variant into plan; false when FFTW refuses one.
template <typename T>
bool MakeRealPlans(int n, Ipp8u* arrays, Plan& plan) {
  using F = Fftw<T>;
  auto* in = reinterpret_cast<T*>(arrays);
  auto* out = reinterpret_cast<typename F::Complex*>(arrays + RoundUp(static_cast<long long>(n) * sizeof(T)));
  auto* in_place = reinterpret_cast<T*>(out);
  PlannerLock lock;
  plan.forward[kAligned] = F::R2C(n, in, out, FFTW_ESTIMATE);
  plan.forward[kUnaligned] = F::R2C(n, in, out, FFTW_ESTIMATE | FFTW_UNALIGNED);
  plan.forward[kInPlace] = F::R2C(n, in_place, out, FFTW_ESTIMATE | FFTW_UNALIGNED);
  // The inverse always runs from the work area, which it may overwrite.
  plan.inverse[kAligned] = F::C2R(n, out, in, FFTW_ESTIMATE);
  plan.inverse[kUnaligned] = F::C2R(n, out, in, FFTW_ESTIMATE | FFTW_UNALIGNED);
  plan.inverse[kInPlace] = nullptr;
  for (int v = 0; v < 2; ++v) {
    if (plan.forward[v] == nullptr || plan.inverse[v] == nullptr) return false;
  }
  return plan.forward[kInPlace] != nullptr;
}

fftwf_plan ComplexPlan(int n, int count, fftwf_complex* in, fftwf_complex* out, int sign, unsigned flags) {
  if (count == 1) return fftwf_plan_dft_1d(n, in, out, sign, flags);
  return fftwf_plan_many_dft(1, &n, count, in, nullptr, 1, n, out, nullptr, 1, n, sign, flags);
}

// True when each variant of a batch plan (aligned, unaligned, in place)
// gives, on a probe, the bits of the one-transform plan of the same variant
// run transform by transform. Called under the planner lock.
bool BatchMatchesSingles(int n, int count, const Plan& plan) {
  const long long total = static_cast<long long>(n) * count;
  auto* in = fftwf_alloc_complex(static_cast<std::size_t>(total));
  auto* batched = fftwf_alloc_complex(static_cast<std::size_t>(total));
  auto* single = fftwf_alloc_complex(static_cast<std::size_t>(total));
  bool same = in != nullptr && batched != nullptr && single != nullptr;
  std::uint32_t state = 12345u;
  for (long long i = 0; same && i < total; ++i) {
    for (int part = 0; part < 2; ++part) {
      state = state * 1664525u + 1013904223u;
      in[i][part] = static_cast<float>(static_cast<std::int32_t>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    }
  }
  const int sign[2] = {FFTW_FORWARD, FFTW_BACKWARD};
  void* const* slots[2] = {plan.forward, plan.inverse};
  const unsigned flags[2] = {FFTW_ESTIMATE, FFTW_ESTIMATE | FFTW_UNALIGNED};
  for (int d = 0; same && d < 2; ++d) {
    for (int v = 0; same && v < 2; ++v) {
      fftwf_plan one = fftwf_plan_dft_1d(n, in, single, sign[d], flags[v]);
      if (one == nullptr) {
        same = false;
        break;
      }
      for (int t = 0; t < count; ++t) fftwf_execute_dft(one, in + t * n, single + t * n);
      fftwf_execute_dft(static_cast<fftwf_plan>(slots[d][v]), in, batched);
      same = std::memcmp(batched, single, static_cast<std::size_t>(total) * sizeof(fftwf_complex)) == 0;
      fftwf_destroy_plan(one);
    }
    // In place: both on copies of the probe.
    fftwf_plan one = same ? fftwf_plan_dft_1d(n, single, single, sign[d], FFTW_ESTIMATE | FFTW_UNALIGNED) : nullptr;
    if (one == nullptr) {
      same = false;
      break;
    }
    std::memcpy(single, in, static_cast<std::size_t>(total) * sizeof(fftwf_complex));
    std::memcpy(batched, in, static_cast<std::size_t>(total) * sizeof(fftwf_complex));
    for (int t = 0; t < count; ++t) fftwf_execute_dft(one, single + t * n, single + t * n);
    fftwf_execute_dft(static_cast<fftwf_plan>(slots[d][kInPlace]), batched, batched);
    same = std::memcmp(batched, single, static_cast<std::size_t>(total) * sizeof(fftwf_complex)) == 0;
    fftwf_destroy_plan(one);
  }
  fftwf_free(in);
  fftwf_free(batched);
  fftwf_free(single);
  return same;
}

bool MakeComplexPlans(int n, int count, Ipp8u* arrays, Plan& plan) {
  auto* in = reinterpret_cast<fftwf_complex*>(arrays);
  auto* out = reinterpret_cast<fftwf_complex*>(arrays + RoundUp(static_cast<long long>(n) * count * 8));
  PlannerLock lock;
  const int sign[2] = {FFTW_FORWARD, FFTW_BACKWARD};
  void** slots[2] = {plan.forward, plan.inverse};
  for (int d = 0; d < 2; ++d) {
    slots[d][kAligned] = ComplexPlan(n, count, in, out, sign[d], FFTW_ESTIMATE);
    slots[d][kUnaligned] = ComplexPlan(n, count, in, out, sign[d], FFTW_ESTIMATE | FFTW_UNALIGNED);
    slots[d][kInPlace] = ComplexPlan(n, count, in, in, sign[d], FFTW_ESTIMATE | FFTW_UNALIGNED);
    for (int v = 0; v < kVariants; ++v) {
      if (slots[d][v] == nullptr) return false;
    }
  }
  return true;
}

IppStatus Init(Kind kind, int length, int flag, void* spec_block, Ipp8u* init_memory, int count = 1) {
  if (spec_block == nullptr) return ippStsNullPtrErr;
  if (length < 1 || count < 1 || length > INT_MAX / count) return ippStsSizeErr;
  // Batches keep every transform on the alignment of the first (64 bytes).
  if (count > 1 && length % 8 != 0) return ippStsNotSupportedModeErr;
  if (flag != IPP_FFT_NODIV_BY_ANY) return ippStsFftFlagErr;
  if (reinterpret_cast<std::uintptr_t>(spec_block) % alignof(Plan) != 0) return ippStsBadArgErr;
  Sizes sizes;
  if (!ComputeSizes(kind, length, sizes, count)) return ippStsSizeErr;
  Ipp8u* arrays = init_memory;
  Ipp8u* own = nullptr;
  if (arrays == nullptr || Fftw<float>::AlignmentOf(reinterpret_cast<float*>(arrays)) != 0) {
    own = ippsMalloc_8u(static_cast<int>(sizes.init));
    if (own == nullptr) return ippStsMemAllocErr;
    arrays = own;
  }
  Plan plan{};
  plan.kind = kind;
  plan.length = length;
  plan.count = count;
  bool ok = false;
  switch (kind) {
    case Kind::kComplexFloat: ok = MakeComplexPlans(length, count, arrays, plan); break;
    case Kind::kRealFloat: ok = MakeRealPlans<float>(length, arrays, plan); break;
    case Kind::kRealDouble: ok = MakeRealPlans<double>(length, arrays, plan); break;
  }
  ippsFree(own);
  if (!ok) return ippStsMemAllocErr;  // whatever FFTW made stays alive, unused
  if (count > 1) {
    PlannerLock lock;
    if (!BatchMatchesSingles(length, count, plan)) {
      // Nobody ever sees a refused batch's plans.
      for (int v = 0; v < kVariants; ++v) {
        fftwf_destroy_plan(static_cast<fftwf_plan>(plan.forward[v]));
        fftwf_destroy_plan(static_cast<fftwf_plan>(plan.inverse[v]));
      }
      return ippStsNotSupportedModeErr;
    }
  }
  plan.magic = kPlanMagic;
  std::memcpy(spec_block, &plan, sizeof plan);
  return ippStsNoErr;
}

const Plan* ValidPlan(const void* spec_block, Kind kind) {
  if (spec_block == nullptr) return nullptr;
  const auto* plan = static_cast<const Plan*>(spec_block);
  if (plan->magic != kPlanMagic || plan->kind != kind) return nullptr;
  return plan;
}

IppStatus Complex(bool forward, const Ipp32fc* src, Ipp32fc* dst, const void* spec_block) {
  if (spec_block == nullptr || src == nullptr || dst == nullptr) return ippStsNullPtrErr;
  const Plan* plan = ValidPlan(spec_block, Kind::kComplexFloat);
  if (plan == nullptr) return ippStsContextMatchErr;
  void* const* variants = forward ? plan->forward : plan->inverse;
  Variant v = kInPlace;
  if (static_cast<const void*>(src) != static_cast<const void*>(dst)) {
    const bool aligned = Fftw<float>::AlignmentOf(&src->re) == 0 && Fftw<float>::AlignmentOf(&dst->re) == 0;
    v = aligned ? kAligned : kUnaligned;
  }
  fftwf_execute_dft(static_cast<fftwf_plan>(variants[v]),
                    reinterpret_cast<fftwf_complex*>(const_cast<Ipp32fc*>(src)),
                    reinterpret_cast<fftwf_complex*>(dst));
  return ippStsNoErr;
}

template <typename T>
IppStatus RealForward(const T* src, T* dst, const void* spec_block) {
  using F = Fftw<T>;
  if (spec_block == nullptr || src == nullptr || dst == nullptr) return ippStsNullPtrErr;
  const Plan* plan = ValidPlan(spec_block, F::kKind);
  if (plan == nullptr) return ippStsContextMatchErr;
  Variant v = kInPlace;
  if (src != dst) v = F::AlignmentOf(src) == 0 && F::AlignmentOf(dst) == 0 ? kAligned : kUnaligned;
  F::ExecuteR2C(plan->forward[v], src, dst);
  const int n = plan->length;
  dst[1] = 0;
  if (n % 2 == 0) dst[n + 1] = 0;
  return ippStsNoErr;
}

template <typename T>
IppStatus RealInverse(const T* src, T* dst, const void* spec_block, Ipp8u* buffer) {
  using F = Fftw<T>;
  if (spec_block == nullptr || src == nullptr || dst == nullptr || buffer == nullptr) return ippStsNullPtrErr;
  const Plan* plan = ValidPlan(spec_block, F::kKind);
  if (plan == nullptr) return ippStsContextMatchErr;
  const int n = plan->length;
  // FFTW's inverse real transform overwrites its input: run it on a copy,
  // unless the caller built the spectrum in the work buffer itself.
  T* work = reinterpret_cast<T*>(buffer);
  if (work != src) std::memmove(work, src, static_cast<std::size_t>(n / 2 + 1) * 2 * sizeof(T));
  work[1] = 0;  // the imaginary parts of the first and last bins are ignored
  if (n % 2 == 0) work[n + 1] = 0;
  const Variant v = F::AlignmentOf(work) == 0 && F::AlignmentOf(dst) == 0 ? kAligned : kUnaligned;
  F::ExecuteC2R(plan->inverse[v], work, dst);
  return ippStsNoErr;
}

}  // namespace

extern "C" {

IppStatus ippsDFTGetSize_C_32fc(int length, int flag, IppHintAlgorithm, int* pSpecSize,
                                int* pSpecBufferSize, int* pBufferSize) {
  return GetSize(Kind::kComplexFloat, length, flag, pSpecSize, pSpecBufferSize, pBufferSize);
}
IppStatus ippsDFTInit_C_32fc(int length, int flag, IppHintAlgorithm, IppsDFTSpec_C_32fc* pSpec,
                             Ipp8u* pMemInit) {
  return Init(Kind::kComplexFloat, length, flag, pSpec, pMemInit);
}
IppStatus ippsDFTGetSizeBatch_C_32fc(int length, int count, int flag, IppHintAlgorithm, int* pSpecSize,
                                     int* pSpecBufferSize, int* pBufferSize) {
  return GetSize(Kind::kComplexFloat, length, flag, pSpecSize, pSpecBufferSize, pBufferSize, count);
}
IppStatus ippsDFTInitBatch_C_32fc(int length, int count, int flag, IppHintAlgorithm, IppsDFTSpec_C_32fc* pSpec,
                                  Ipp8u* pMemInit) {
  return Init(Kind::kComplexFloat, length, flag, pSpec, pMemInit, count);
}
IppStatus ippsDFTFwd_CToC_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, const IppsDFTSpec_C_32fc* pSpec,
                               Ipp8u*) {
  return Complex(true, pSrc, pDst, pSpec);
}
IppStatus ippsDFTInv_CToC_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, const IppsDFTSpec_C_32fc* pSpec,
                               Ipp8u*) {
  return Complex(false, pSrc, pDst, pSpec);
}

IppStatus ippsDFTGetSize_R_32f(int length, int flag, IppHintAlgorithm, int* pSpecSize,
                               int* pSpecBufferSize, int* pBufferSize) {
  return GetSize(Kind::kRealFloat, length, flag, pSpecSize, pSpecBufferSize, pBufferSize);
}
IppStatus ippsDFTInit_R_32f(int length, int flag, IppHintAlgorithm, IppsDFTSpec_R_32f* pSpec,
                            Ipp8u* pMemInit) {
  return Init(Kind::kRealFloat, length, flag, pSpec, pMemInit);
}
IppStatus ippsDFTFwd_RToCCS_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsDFTSpec_R_32f* pSpec,
                                Ipp8u*) {
  return RealForward<float>(pSrc, pDst, pSpec);
}
IppStatus ippsDFTInv_CCSToR_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsDFTSpec_R_32f* pSpec,
                                Ipp8u* pBuffer) {
  return RealInverse<float>(pSrc, pDst, pSpec, pBuffer);
}

IppStatus ippsDFTGetSize_R_64f(int length, int flag, IppHintAlgorithm, int* pSpecSize,
                               int* pSpecBufferSize, int* pBufferSize) {
  return GetSize(Kind::kRealDouble, length, flag, pSpecSize, pSpecBufferSize, pBufferSize);
}
IppStatus ippsDFTInit_R_64f(int length, int flag, IppHintAlgorithm, IppsDFTSpec_R_64f* pSpec,
                            Ipp8u* pMemInit) {
  return Init(Kind::kRealDouble, length, flag, pSpec, pMemInit);
}
IppStatus ippsDFTFwd_RToCCS_64f(const Ipp64f* pSrc, Ipp64f* pDst, const IppsDFTSpec_R_64f* pSpec,
                                Ipp8u*) {
  return RealForward<double>(pSrc, pDst, pSpec);
}
IppStatus ippsDFTInv_CCSToR_64f(const Ipp64f* pSrc, Ipp64f* pDst, const IppsDFTSpec_R_64f* pSpec,
                                Ipp8u* pBuffer) {
  return RealInverse<double>(pSrc, pDst, pSpec, pBuffer);
}

}  // extern "C"
