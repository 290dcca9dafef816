// Win32 stand-in: movable global memory and a stream over it. Handles are
// looked up in a table, so a freed or foreign handle is refused, not followed.
#include "win32/memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_map>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ISequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

struct Block {
  BYTE* data = nullptr;
  SIZE_T size = 0;
  UINT flags = 0;
  int locks = 0;
};

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_map<HGLOBAL, Block>& Table() {
  static std::unordered_map<HGLOBAL, Block> table;
  return table;
}

// Movable handles are tokens distinct from any data address.
HGLOBAL NewToken() {
  static std::atomic<std::uintptr_t> next{0x10};
  return reinterpret_cast<HGLOBAL>(next.fetch_add(0x10));
}

BYTE* AllocateBytes(SIZE_T bytes, bool zero) {
  // malloc(0) may return null; keep a real address for every block.
  void* p = zero ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
  return static_cast<BYTE*>(p);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  BYTE* data = AllocateBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (data == nullptr) return nullptr;
  const bool movable = (flags & GMEM_MOVEABLE) != 0;
  HGLOBAL handle = movable ? NewToken() : static_cast<HGLOBAL>(data);
  std::lock_guard<std::mutex> lock(TableMutex());
  Table()[handle] = Block{data, bytes, flags, 0};
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(memory);
  if (it == Table().end()) return nullptr;
  Block& block = it->second;
  const bool movable = (block.flags & GMEM_MOVEABLE) != 0;
  // A fixed block, or a locked one, may only move when asked to.
  if ((!movable || block.locks > 0) && (flags & GMEM_MOVEABLE) == 0 && bytes > block.size) return nullptr;
  void* grown = std::realloc(block.data, bytes == 0 ? 1 : bytes);
  if (grown == nullptr) return nullptr;
  BYTE* data = static_cast<BYTE*>(grown);
  if ((flags & GMEM_ZEROINIT) != 0 && bytes > block.size) std::memset(data + block.size, 0, bytes - block.size);
  Block updated = block;
  updated.data = data;
  updated.size = bytes;
  if (movable) {
    block = updated;
    return memory;
  }
  Table().erase(it);
  Table()[static_cast<HGLOBAL>(data)] = updated;
  return static_cast<HGLOBAL>(data);
}

LPVOID GlobalLock(HGLOBAL memory) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(memory);
  if (it == Table().end()) return nullptr;
  if (it->second.flags & GMEM_MOVEABLE) ++it->second.locks;
  return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(memory);
  if (it == Table().end()) return FALSE;
  if (it->second.locks > 0) --it->second.locks;
  return it->second.locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(memory);
  return it == Table().end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(memory);
  if (it == Table().end()) return memory;
  std::free(it->second.data);
  Table().erase(it);
  return nullptr;
}

namespace {

// Reads and writes go through GlobalLock on every call, so a handle freed
// behind the stream's back gives an error rather than a stale pointer.
class HGlobalStream final : public IStream {
 public:
  HGlobalStream(HGLOBAL memory, bool delete_on_release) : memory_(memory), delete_on_release_(delete_on_release) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      if (delete_on_release_) GlobalFree(memory_);
      delete this;
    }
    return left;
  }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (read != nullptr) *read = 0;
    if (buffer == nullptr && count > 0) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(mutex_);
    const SIZE_T size = GlobalSize(memory_);
    BYTE* data = static_cast<BYTE*>(GlobalLock(memory_));
    if (data == nullptr) return E_FAIL;
    const ULONGLONG available = position_ < size ? size - position_ : 0;
    const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(count, available));
    if (n > 0) std::memcpy(buffer, data + position_, n);
    GlobalUnlock(memory_);
    position_ += n;
    if (read != nullptr) *read = n;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (buffer == nullptr && count > 0) return STG_E_INVALIDPOINTER;
    if (count == 0) return S_OK;
    std::lock_guard<std::mutex> lock(mutex_);
    const ULONGLONG end = position_ + count;
    if (end > std::numeric_limits<SIZE_T>::max()) return STG_E_MEDIUMFULL;
    if (end > GlobalSize(memory_)) {
      const HGLOBAL grown = GlobalReAlloc(memory_, static_cast<SIZE_T>(end), GMEM_MOVEABLE | GMEM_ZEROINIT);
      if (grown == nullptr) return STG_E_MEDIUMFULL;
      memory_ = grown;
    }
    BYTE* data = static_cast<BYTE*>(GlobalLock(memory_));
    if (data == nullptr) return E_FAIL;
    std::memcpy(data + position_, buffer, count);
    GlobalUnlock(memory_);
    position_ = end;
    if (written != nullptr) *written = count;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override {
    std::lock_guard<std::mutex> lock(mutex_);
    LONGLONG base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<LONGLONG>(position_);
        break;
      case STREAM_SEEK_END:
        base = static_cast<LONGLONG>(GlobalSize(memory_));
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    // Overflow and positions before the start are refused; past the end is allowed.
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<ULONGLONG>(target);
    if (new_position != nullptr) new_position->QuadPart = position_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER new_size) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (new_size.QuadPart > std::numeric_limits<SIZE_T>::max()) return STG_E_MEDIUMFULL;
    // Growth reads as zero, as a gap left by a write past the end does.
    const HGLOBAL resized =
        GlobalReAlloc(memory_, static_cast<SIZE_T>(new_size.QuadPart), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (resized == nullptr) return STG_E_MEDIUMFULL;
    memory_ = resized;
    return S_OK;
  }

  HGLOBAL memory() {
    std::lock_guard<std::mutex> lock(mutex_);
    return memory_;
  }

 private:
  ~HGlobalStream() = default;

  std::mutex mutex_;
  HGLOBAL memory_;
  bool delete_on_release_;
  std::atomic<ULONG> references_{1};
  ULONGLONG position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release, LPSTREAM* stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  if (memory == nullptr) {
    memory = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (memory == nullptr) return E_OUTOFMEMORY;
  } else if (GlobalLock(memory) == nullptr) {
    return E_INVALIDARG;  // not a live handle
  } else {
    GlobalUnlock(memory);
  }
  auto* created = new (std::nothrow) HGlobalStream(memory, delete_on_release != FALSE);
  if (created == nullptr) return E_OUTOFMEMORY;
  *stream = created;
  return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory) {
  if (memory == nullptr) return E_INVALIDARG;
  *memory = nullptr;
  auto* hglobal_stream = dynamic_cast<HGlobalStream*>(stream);
  if (hglobal_stream == nullptr) return E_INVALIDARG;
  *memory = hglobal_stream->memory();
  return S_OK;
}
