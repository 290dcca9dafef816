#include "dft_floor.h"

#include <ipps.h>

namespace halvex::bench {
namespace {

bool counting = false;
std::map<std::pair<DftKind, const void*>, long long> counts_by_plan;

void Count(DftKind kind, const void* plan) {
  if (counting) ++counts_by_plan[{kind, plan}];
}

bool IsReal(DftKind kind) { return kind == DftKind::kRealForward || kind == DftKind::kRealInverse; }

// The plans are the caches' own, so a plan's address gives its length.
int LengthOf(DftKind kind, const void* plan) {
  for (int n = 1; n <= 1 << 20; n *= 2) {
    const DftSpec* cached = IsReal(kind) ? GetRealFloatDftSpec(n) : GetComplexFloatDftSpec(n);
    if (cached->spec_memory.data() == plan) return n;
  }
  return -1;
}

}  // namespace

const char* DftKindName(DftKind kind) {
  switch (kind) {
    case DftKind::kComplexForward: return "complex_forward";
    case DftKind::kComplexInverse: return "complex_inverse";
    case DftKind::kRealForward: return "real_forward";
    case DftKind::kRealInverse: return "real_inverse";
  }
  return "?";
}

void StartCountingDfts() {
  counts_by_plan.clear();
  counting = true;
}

DftCounts StopCountingDfts() {
  counting = false;
  DftCounts counts;
  for (const auto& [key, count] : counts_by_plan) {
    // Batches first: looking a plan up among the single ones builds every
    // length it passes.
    const DftSpec* batch = IsReal(key.first) ? nullptr : FindComplexFloatBatchDftSpec(key.second);
    if (batch != nullptr) {
      counts[{key.first, batch->length, batch->count}] += count;
    } else {
      counts[{key.first, LengthOf(key.first, key.second), 1}] += count;
    }
  }
  return counts;
}

DftFloor::DftFloor(const DftCounts& counts) {
  for (const auto& [key, count] : counts) {
    const auto [kind, n, batch] = key;
    Item item;
    item.kind = kind;
    item.count = count;
    total_ += count * batch;
    const auto values = static_cast<std::uint32_t>(n * batch + 2);
    item.a.resize(values);
    item.b.resize(values);
    item.r.resize(values);
    for (std::uint32_t i = 0; i < item.a.size(); ++i) item.a[i] = {0.001f * static_cast<float>(i), 0.5f};
    if (IsReal(kind)) {
      item.real = std::make_unique<RealDft<float>>(n);
    } else if (batch > 1) {
      item.complex = std::make_unique<Dft<float>>(n, batch);
    } else {
      item.complex = std::make_unique<Dft<float>>(n);
    }
    items_.push_back(std::move(item));
  }
}

void DftFloor::Run() {
  for (Item& item : items_) {
    for (long long i = 0; i < item.count; ++i) {
      switch (item.kind) {
        case DftKind::kComplexForward: item.complex->Forward(item.a.data(), item.b.data()); break;
        case DftKind::kComplexInverse: item.complex->Inverse(item.a.data(), item.b.data()); break;
        case DftKind::kRealForward: item.real->Forward(item.r.data(), item.b.data()); break;
        case DftKind::kRealInverse: item.real->Backward(item.a.data(), item.r.data()); break;
      }
    }
  }
}

}  // namespace halvex::bench

// Linked with --wrap for each of these, so every call in the program comes here.
extern "C" {
IppStatus __real_ippsDFTFwd_CToC_32fc(const Ipp32fc*, Ipp32fc*, const IppsDFTSpec_C_32fc*, Ipp8u*);
IppStatus __real_ippsDFTInv_CToC_32fc(const Ipp32fc*, Ipp32fc*, const IppsDFTSpec_C_32fc*, Ipp8u*);
IppStatus __real_ippsDFTFwd_RToCCS_32f(const Ipp32f*, Ipp32f*, const IppsDFTSpec_R_32f*, Ipp8u*);
IppStatus __real_ippsDFTInv_CCSToR_32f(const Ipp32f*, Ipp32f*, const IppsDFTSpec_R_32f*, Ipp8u*);

using halvex::bench::Count;
using halvex::bench::DftKind;

IppStatus __wrap_ippsDFTFwd_CToC_32fc(const Ipp32fc* s, Ipp32fc* d, const IppsDFTSpec_C_32fc* p, Ipp8u* w) {
  Count(DftKind::kComplexForward, p);
  return __real_ippsDFTFwd_CToC_32fc(s, d, p, w);
}
IppStatus __wrap_ippsDFTInv_CToC_32fc(const Ipp32fc* s, Ipp32fc* d, const IppsDFTSpec_C_32fc* p, Ipp8u* w) {
  Count(DftKind::kComplexInverse, p);
  return __real_ippsDFTInv_CToC_32fc(s, d, p, w);
}
IppStatus __wrap_ippsDFTFwd_RToCCS_32f(const Ipp32f* s, Ipp32f* d, const IppsDFTSpec_R_32f* p, Ipp8u* w) {
  Count(DftKind::kRealForward, p);
  return __real_ippsDFTFwd_RToCCS_32f(s, d, p, w);
}
IppStatus __wrap_ippsDFTInv_CCSToR_32f(const Ipp32f* s, Ipp32f* d, const IppsDFTSpec_R_32f* p, Ipp8u* w) {
  Count(DftKind::kRealInverse, p);
  return __real_ippsDFTInv_CCSToR_32f(s, d, p, w);
}
}
