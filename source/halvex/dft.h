// DFT objects over our IPP layer. The costly part, the plan of one (kind,
// length), is built once and cached for the life of the process; each object
// holds a pointer to the shared, read-only plan and a work area of its own, so
// objects of one length can transform on different threads at once.
// All transforms are unscaled in both directions.
#pragma once

#include <complex>
#include <cstdint>

namespace halvex {

// Owner of one zeroed, 64-byte aligned byte block from the IPP allocator.
class FftMemoryBuffer {
 public:
  FftMemoryBuffer() noexcept = default;
  // size bytes, zeroed; size <= 0 gives an empty buffer. Throws std::bad_alloc.
  explicit FftMemoryBuffer(std::int32_t size);
  FftMemoryBuffer(const FftMemoryBuffer& other);
  FftMemoryBuffer(FftMemoryBuffer&& other) noexcept;
  FftMemoryBuffer& operator=(FftMemoryBuffer&& other) noexcept;
  FftMemoryBuffer& operator=(const FftMemoryBuffer& other);
  virtual ~FftMemoryBuffer();

  std::int32_t size() const noexcept { return size_; }
  std::uint8_t* data() const noexcept { return data_; }

 private:
  std::int32_t size_ = 0;
  std::uint8_t* data_ = nullptr;
};

// One cached plan: IPP's initialised DFT spec block and the work-area size
// it asks for (0 when none is needed).
struct DftSpec {
  std::int32_t work_buffer_size = 0;
  FftMemoryBuffer spec_memory;
  std::int32_t length = 0;  // the transform length the plan was asked for
  std::int32_t count = 1;   // transforms per call (complex batches)
};

DftSpec BuildRealFloatDftSpec(std::int32_t length);
DftSpec BuildRealDoubleDftSpec(std::int32_t length);
DftSpec BuildComplexFloatDftSpec(std::int32_t length);

// The cached plan of a length, built on the first request. Thread-safe.
const DftSpec* GetRealFloatDftSpec(std::int32_t length);
const DftSpec* GetRealDoubleDftSpec(std::int32_t length);
const DftSpec* GetComplexFloatDftSpec(std::int32_t length);
// The cached plan of count complex float DFTs of one length run by one call
// (transform i on values [i * length, (i + 1) * length)), built on the first
// request; null when our IPP layer refuses the batch because its results
// would not have the bits of one transform at a time. Thread-safe.
const DftSpec* GetComplexFloatBatchDftSpec(std::int32_t length, std::int32_t count);
// The batch plan whose spec block is at spec_memory, if one was built; never
// builds (for the benchmarks' transform counts).
const DftSpec* FindComplexFloatBatchDftSpec(const void* spec_memory);

// Prints "ipp dft error <status>" to stderr for a non-zero status and goes on.
void CheckIppStatus(int status);

template <typename T>
class Dft;
template <typename T>
class RealDft;

// Complex single-precision DFT of one length.
template <>
class Dft<float> {
 public:
  explicit Dft(std::int32_t length);
  // count transforms of length at once, on GetComplexFloatBatchDftSpec's
  // plan, which must exist.
  Dft(std::int32_t length, std::int32_t count);
  Dft(const Dft&) = default;  // shares the plan, copies the work area
  Dft(Dft&&) noexcept = default;
  Dft& operator=(const Dft&) = default;
  Dft& operator=(Dft&&) noexcept = default;
  virtual ~Dft() = default;

  // length complex values in, length out; kernel exp(-2 pi i k n / length).
  void Forward(const std::complex<float>* source, std::complex<float>* destination);
  // Kernel exp(+2 pi i k n / length).
  void Inverse(const std::complex<float>* source, std::complex<float>* destination);

  std::int32_t length() const noexcept { return spec_ != nullptr ? spec_->length : 0; }
  std::int32_t count() const noexcept { return spec_ != nullptr ? spec_->count : 0; }
  const DftSpec* spec() const noexcept { return spec_; }
  const FftMemoryBuffer& work() const noexcept { return work_; }

 private:
  const DftSpec* spec_ = nullptr;
  FftMemoryBuffer work_;
};

// Real DFT of one length in IPP's CCS layout: length + 2 values, that is
// length/2 + 1 complex bins whose first and last imaginary parts are 0.
// Instantiated for float and double.
template <typename T>
class RealDft {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);

 public:
  explicit RealDft(std::int32_t length);
  RealDft(const RealDft&) = default;
  RealDft(RealDft&&) noexcept = default;
  RealDft& operator=(const RealDft&) = default;
  RealDft& operator=(RealDft&&) noexcept = default;
  virtual ~RealDft() = default;

  // length reals -> length + 2 values (CCS).
  void Forward(const T* source, T* destination);
  // CCS -> length reals; the source is left unchanged, unless it is this
  // object's work area (work().data(), length + 2 values of T): a spectrum
  // built there is transformed without a copy and overwritten.
  void Backward(const T* source, T* destination);

  // The same on complex views of the CCS spectrum (length/2 + 1 bins).
  void Forward(const T* source, std::complex<T>* destination) {
    Forward(source, reinterpret_cast<T*>(destination));
  }
  void Backward(const std::complex<T>* source, T* destination) {
    Backward(reinterpret_cast<const T*>(source), destination);
  }

  std::int32_t length() const noexcept { return spec_ != nullptr ? spec_->length : 0; }
  const DftSpec* spec() const noexcept { return spec_; }
  const FftMemoryBuffer& work() const noexcept { return work_; }

 private:
  const DftSpec* spec_ = nullptr;
  FftMemoryBuffer work_;
};

extern template class RealDft<float>;
extern template class RealDft<double>;

}  // namespace halvex
