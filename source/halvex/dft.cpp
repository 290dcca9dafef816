#include "halvex/dft.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "ipps.h"

namespace halvex {

// ---- FftMemoryBuffer ----

FftMemoryBuffer::FftMemoryBuffer(std::int32_t size) {
  if (size <= 0) return;
  data_ = ippsMalloc_8u(size);
  if (data_ == nullptr) throw std::bad_alloc();
  size_ = size;
  ippsZero_8u(data_, size_);
}

FftMemoryBuffer::FftMemoryBuffer(const FftMemoryBuffer& other) : FftMemoryBuffer(other.size_) {
  if (size_ != 0) ippsCopy_8u(other.data_, data_, size_);
}

FftMemoryBuffer::FftMemoryBuffer(FftMemoryBuffer&& other) noexcept
    : size_(std::exchange(other.size_, 0)), data_(std::exchange(other.data_, nullptr)) {}

FftMemoryBuffer& FftMemoryBuffer::operator=(FftMemoryBuffer&& other) noexcept {
  if (this != &other) {
    // Free a block we already hold, so that a non-empty target does not leak.
    if (data_ != nullptr) ippsFree(data_);
    size_ = std::exchange(other.size_, 0);
    data_ = std::exchange(other.data_, nullptr);
  }
  return *this;
}

FftMemoryBuffer& FftMemoryBuffer::operator=(const FftMemoryBuffer& other) {
  if (this != &other) *this = FftMemoryBuffer(other);
  return *this;
}

FftMemoryBuffer::~FftMemoryBuffer() {
  if (data_ != nullptr) ippsFree(data_);
}

// ---- status ----

void CheckIppStatus(int status) {
  if (status == 0) return;
  std::fprintf(stderr, "ipp dft error %d\n", status);
  std::fflush(stderr);
}

// ---- plan builders ----

namespace {

template <typename GetSizeFn, typename InitFn>
DftSpec BuildSpec(std::int32_t length, GetSizeFn get_size, InitFn init) {
  DftSpec built;
  built.length = length;
  int spec_size = 0;
  int init_size = 0;
  CheckIppStatus(get_size(length, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &spec_size, &init_size,
                          &built.work_buffer_size));
  built.spec_memory = FftMemoryBuffer(spec_size);
  FftMemoryBuffer init_memory(init_size);
  CheckIppStatus(init(length, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, built.spec_memory.data(),
                      init_memory.data()));
  return built;
}

struct PlanCache {
  std::mutex mutex;
  std::unordered_map<std::int32_t, DftSpec*> specs{8};
  PlanCache() { specs.max_load_factor(1.0f); }
};

// Plans live for the rest of the process, past the caches' own destruction
// at exit: each is also linked into this trivially destructible list, so that
// it stays reachable (and leak checkers see a kept object, not a lost one).
struct RetainedSpec {
  DftSpec plan;
  RetainedSpec* next = nullptr;
};
std::atomic<RetainedSpec*> retained_specs{nullptr};

template <DftSpec (*Build)(std::int32_t)>
const DftSpec* Lookup(PlanCache& cache, std::int32_t length) {
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto found = cache.specs.find(length);
  if (found != cache.specs.end()) return found->second;
  auto built = std::make_unique<RetainedSpec>(RetainedSpec{Build(length)});
  cache.specs.emplace(length, &built->plan);
  RetainedSpec* node = built.release();
  node->next = retained_specs.load(std::memory_order_relaxed);
  while (!retained_specs.compare_exchange_weak(node->next, node, std::memory_order_release,
                                               std::memory_order_relaxed)) {
  }
  return &node->plan;
}

}  // namespace

DftSpec BuildRealFloatDftSpec(std::int32_t length) {
  return BuildSpec(
      length, ippsDFTGetSize_R_32f, [](int n, int flag, IppHintAlgorithm hint, Ipp8u* block, Ipp8u* init) {
        return ippsDFTInit_R_32f(n, flag, hint, reinterpret_cast<IppsDFTSpec_R_32f*>(block), init);
      });
}

DftSpec BuildRealDoubleDftSpec(std::int32_t length) {
  return BuildSpec(
      length, ippsDFTGetSize_R_64f, [](int n, int flag, IppHintAlgorithm hint, Ipp8u* block, Ipp8u* init) {
        return ippsDFTInit_R_64f(n, flag, hint, reinterpret_cast<IppsDFTSpec_R_64f*>(block), init);
      });
}

DftSpec BuildComplexFloatDftSpec(std::int32_t length) {
  return BuildSpec(
      length, ippsDFTGetSize_C_32fc, [](int n, int flag, IppHintAlgorithm hint, Ipp8u* block, Ipp8u* init) {
        return ippsDFTInit_C_32fc(n, flag, hint, reinterpret_cast<IppsDFTSpec_C_32fc*>(block), init);
      });
}

const DftSpec* GetRealFloatDftSpec(std::int32_t length) {
  static PlanCache cache;
  return Lookup<BuildRealFloatDftSpec>(cache, length);
}

const DftSpec* GetRealDoubleDftSpec(std::int32_t length) {
  static PlanCache cache;
  return Lookup<BuildRealDoubleDftSpec>(cache, length);
}

const DftSpec* GetComplexFloatDftSpec(std::int32_t length) {
  static PlanCache cache;
  return Lookup<BuildComplexFloatDftSpec>(cache, length);
}

namespace {

struct BatchCache {
  std::mutex mutex;
  std::unordered_map<std::int64_t, const DftSpec*> specs;  // by length << 32 | count; null: refused
};

BatchCache& Batches() {
  static BatchCache cache;
  return cache;
}

}  // namespace

const DftSpec* GetComplexFloatBatchDftSpec(std::int32_t length, std::int32_t count) {
  BatchCache& cache = Batches();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const std::int64_t key = static_cast<std::int64_t>(length) << 32 | static_cast<std::uint32_t>(count);
  auto found = cache.specs.find(key);
  if (found != cache.specs.end()) return found->second;
  DftSpec built;
  built.length = length;
  built.count = count;
  int spec_size = 0, init_size = 0;
  const DftSpec* result = nullptr;
  if (ippsDFTGetSizeBatch_C_32fc(length, count, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &spec_size, &init_size,
                                 &built.work_buffer_size) == ippStsNoErr) {
    built.spec_memory = FftMemoryBuffer(spec_size);
    FftMemoryBuffer init_memory(init_size);
    if (ippsDFTInitBatch_C_32fc(length, count, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone,
                                reinterpret_cast<IppsDFTSpec_C_32fc*>(built.spec_memory.data()),
                                init_memory.data()) == ippStsNoErr) {
      auto node = std::make_unique<RetainedSpec>(RetainedSpec{std::move(built)});
      RetainedSpec* kept = node.release();
      kept->next = retained_specs.load(std::memory_order_relaxed);
      while (!retained_specs.compare_exchange_weak(kept->next, kept, std::memory_order_release,
                                                   std::memory_order_relaxed)) {
      }
      result = &kept->plan;
    }
  }
  cache.specs.emplace(key, result);
  return result;
}

const DftSpec* FindComplexFloatBatchDftSpec(const void* spec_memory) {
  BatchCache& cache = Batches();
  std::lock_guard<std::mutex> lock(cache.mutex);
  for (const auto& [key, spec] : cache.specs) {
    if (spec != nullptr && spec->spec_memory.data() == spec_memory) return spec;
  }
  return nullptr;
}

// ---- DFT objects ----

namespace {
Ipp8u* WorkArea(const DftSpec* plan, const FftMemoryBuffer& work) {
  return plan->work_buffer_size != 0 ? work.data() : nullptr;
}
template <typename Spec>
const Spec* SpecOf(const DftSpec* plan) {
  return reinterpret_cast<const Spec*>(plan->spec_memory.data());
}
}  // namespace

Dft<float>::Dft(std::int32_t length)
    : spec_(GetComplexFloatDftSpec(length)), work_(spec_->work_buffer_size) {}

Dft<float>::Dft(std::int32_t length, std::int32_t count)
    : spec_(GetComplexFloatBatchDftSpec(length, count)), work_(spec_ != nullptr ? spec_->work_buffer_size : 0) {}

void Dft<float>::Forward(const std::complex<float>* source, std::complex<float>* destination) {
  CheckIppStatus(ippsDFTFwd_CToC_32fc(reinterpret_cast<const Ipp32fc*>(source),
                                      reinterpret_cast<Ipp32fc*>(destination),
                                      SpecOf<IppsDFTSpec_C_32fc>(spec_), WorkArea(spec_, work_)));
}

void Dft<float>::Inverse(const std::complex<float>* source, std::complex<float>* destination) {
  CheckIppStatus(ippsDFTInv_CToC_32fc(reinterpret_cast<const Ipp32fc*>(source),
                                      reinterpret_cast<Ipp32fc*>(destination),
                                      SpecOf<IppsDFTSpec_C_32fc>(spec_), WorkArea(spec_, work_)));
}

namespace {
const DftSpec* RealSpec(float*, std::int32_t length) { return GetRealFloatDftSpec(length); }
const DftSpec* RealSpec(double*, std::int32_t length) { return GetRealDoubleDftSpec(length); }

IppStatus RealForward(const float* src, float* dst, const DftSpec* plan, Ipp8u* work) {
  return ippsDFTFwd_RToCCS_32f(src, dst, SpecOf<IppsDFTSpec_R_32f>(plan), work);
}
IppStatus RealForward(const double* src, double* dst, const DftSpec* plan, Ipp8u* work) {
  return ippsDFTFwd_RToCCS_64f(src, dst, SpecOf<IppsDFTSpec_R_64f>(plan), work);
}
IppStatus RealBackward(const float* src, float* dst, const DftSpec* plan, Ipp8u* work) {
  return ippsDFTInv_CCSToR_32f(src, dst, SpecOf<IppsDFTSpec_R_32f>(plan), work);
}
IppStatus RealBackward(const double* src, double* dst, const DftSpec* plan, Ipp8u* work) {
  return ippsDFTInv_CCSToR_64f(src, dst, SpecOf<IppsDFTSpec_R_64f>(plan), work);
}
}  // namespace

template <typename T>
RealDft<T>::RealDft(std::int32_t length)
    : spec_(RealSpec(static_cast<T*>(nullptr), length)), work_(spec_->work_buffer_size) {}

template <typename T>
void RealDft<T>::Forward(const T* source, T* destination) {
  CheckIppStatus(RealForward(source, destination, spec_, WorkArea(spec_, work_)));
}

template <typename T>
void RealDft<T>::Backward(const T* source, T* destination) {
  CheckIppStatus(RealBackward(source, destination, spec_, WorkArea(spec_, work_)));
}

template class RealDft<float>;
template class RealDft<double>;

}  // namespace halvex
