// Movable global memory and the stream over it, as the image loader is fed.
#include <win32/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER v;
  v.QuadPart = value;
  return v;
}

std::string ReadAll(IStream* stream) {
  std::string out;
  char chunk[3];
  for (;;) {
    ULONG got = 0;
    EXPECT_EQ(S_OK, stream->Read(chunk, sizeof chunk, &got));
    out.append(chunk, got);
    if (got < sizeof chunk) return out;
  }
}

TEST(GlobalMemoryTest, MovableHandlesLockCountAndFree) {
  HGLOBAL handle = GlobalAlloc(GHND, 32);
  ASSERT_NE(nullptr, handle);
  EXPECT_EQ(32u, GlobalSize(handle));
  auto* first = static_cast<BYTE*>(GlobalLock(handle));
  ASSERT_NE(nullptr, first);
  EXPECT_NE(static_cast<void*>(first), handle) << "a movable handle is not its address";
  for (int i = 0; i < 32; ++i) ASSERT_EQ(0, first[i]) << "GHND zero-fills";
  std::memcpy(first, "abc", 3);
  EXPECT_EQ(first, GlobalLock(handle)) << "a second lock sees the same bytes";
  EXPECT_EQ(TRUE, GlobalUnlock(handle)) << "still locked once";
  EXPECT_EQ(FALSE, GlobalUnlock(handle));
  EXPECT_EQ(FALSE, GlobalUnlock(handle)) << "unlocking an unlocked block stays at zero";

  // Growing keeps the handle and the contents and zero-fills the new tail.
  ASSERT_EQ(handle, GlobalReAlloc(handle, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT));
  EXPECT_EQ(4096u, GlobalSize(handle));
  const auto* grown = static_cast<const BYTE*>(GlobalLock(handle));
  EXPECT_EQ(0, std::memcmp(grown, "abc", 3));
  for (int i = 32; i < 4096; ++i) ASSERT_EQ(0, grown[i]) << i;
  GlobalUnlock(handle);

  EXPECT_EQ(nullptr, GlobalFree(handle));
  // A freed handle is refused, not followed.
  EXPECT_EQ(nullptr, GlobalLock(handle));
  EXPECT_EQ(0u, GlobalSize(handle));
  EXPECT_EQ(nullptr, GlobalReAlloc(handle, 8, GMEM_MOVEABLE));
  EXPECT_EQ(handle, GlobalFree(handle));
  int local = 0;
  EXPECT_EQ(&local, GlobalFree(&local)) << "a foreign pointer is not freed";
}

TEST(GlobalMemoryTest, FixedBlocksAreTheirAddressAndMoveOnlyWhenAllowed) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 16);
  ASSERT_NE(nullptr, fixed);
  EXPECT_EQ(fixed, GlobalLock(fixed));
  EXPECT_EQ(nullptr, GlobalReAlloc(fixed, 1 << 20, 0)) << "a fixed block grows only in place";
  EXPECT_EQ(16u, GlobalSize(fixed));
  HGLOBAL moved = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(nullptr, moved);
  EXPECT_EQ(static_cast<SIZE_T>(1 << 20), GlobalSize(moved));
  EXPECT_EQ(moved, GlobalLock(moved));
  EXPECT_EQ(nullptr, GlobalFree(moved));

  // A zero-byte block is still a live handle.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0u, GlobalSize(empty));
  EXPECT_NE(nullptr, GlobalLock(empty));
  GlobalUnlock(empty);
  EXPECT_EQ(nullptr, GlobalFree(empty));
}

TEST(HGlobalStreamTest, ReadsTheHandlesBytesAndFreesThemOnRelease) {
  const char text[] = "0123456789";
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 10);
  std::memcpy(GlobalLock(handle), text, 10);
  GlobalUnlock(handle);
  IStream* stream = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(handle, TRUE, &stream));
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ("0123456789", ReadAll(stream));

  ULARGE_INTEGER at;
  ASSERT_EQ(S_OK, stream->Seek(Offset(-3), STREAM_SEEK_END, &at));
  EXPECT_EQ(7u, at.QuadPart);
  EXPECT_EQ("789", ReadAll(stream));
  ASSERT_EQ(S_OK, stream->Seek(Offset(2), STREAM_SEEK_SET, nullptr));
  ASSERT_EQ(S_OK, stream->Seek(Offset(3), STREAM_SEEK_CUR, &at));
  EXPECT_EQ(5u, at.QuadPart);
  EXPECT_EQ("56789", ReadAll(stream));

  // Refused seeks leave the position where it was.
  EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(Offset(-11), STREAM_SEEK_END, nullptr));
  EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(Offset(0), 3, nullptr));
  ASSERT_EQ(S_OK, stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr));
  EXPECT_EQ(STG_E_INVALIDFUNCTION,
            stream->Seek(Offset(std::numeric_limits<LONGLONG>::max()), STREAM_SEEK_CUR, nullptr));
  ASSERT_EQ(S_OK, stream->Seek(Offset(0), STREAM_SEEK_CUR, &at));
  EXPECT_EQ(1u, at.QuadPart);
  // Past the end: allowed, and a read there gives nothing.
  ASSERT_EQ(S_OK, stream->Seek(Offset(100), STREAM_SEEK_SET, nullptr));
  char byte = 'x';
  ULONG got = 99;
  EXPECT_EQ(S_OK, stream->Read(&byte, 1, &got));
  EXPECT_EQ(0u, got);
  EXPECT_EQ(STG_E_INVALIDPOINTER, stream->Read(nullptr, 1, &got));

  // Interfaces: the stream answers as itself and counts the reference.
  void* as_unknown = nullptr;
  ASSERT_EQ(S_OK, stream->QueryInterface(IID_IUnknown, &as_unknown));
  EXPECT_EQ(static_cast<void*>(stream), as_unknown);
  EXPECT_EQ(1u, stream->Release());
  const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  void* none = &byte;
  EXPECT_EQ(E_NOINTERFACE, stream->QueryInterface(other, &none));
  EXPECT_EQ(nullptr, none);

  HGLOBAL held = nullptr;
  ASSERT_EQ(S_OK, GetHGlobalFromStream(stream, &held));
  EXPECT_EQ(handle, held);
  EXPECT_EQ(0u, stream->Release());
  EXPECT_EQ(0u, GlobalSize(handle)) << "delete_on_release freed the handle";
  EXPECT_EQ(handle, GlobalFree(handle));
}

TEST(HGlobalStreamTest, WritesGrowTheHandleAndGapsReadAsZero) {
  IStream* stream = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, FALSE, &stream));
  ULONG written = 0;
  ASSERT_EQ(S_OK, stream->Write("head", 4, &written));
  EXPECT_EQ(4u, written);
  // Writing beyond the end leaves a gap, which must not show old heap bytes.
  {
    std::vector<BYTE> dirty(4004, 0xAA);  // likely reused by the growth below
  }
  ASSERT_EQ(S_OK, stream->Seek(Offset(4000), STREAM_SEEK_SET, nullptr));
  ASSERT_EQ(S_OK, stream->Write("tail", 4, &written));
  HGLOBAL handle = nullptr;
  ASSERT_EQ(S_OK, GetHGlobalFromStream(stream, &handle));
  ASSERT_EQ(4004u, GlobalSize(handle));
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(handle));
  EXPECT_EQ(0, std::memcmp(bytes, "head", 4));
  EXPECT_EQ(0, std::memcmp(bytes + 4000, "tail", 4));
  for (int i = 4; i < 4000; ++i) ASSERT_EQ(0, bytes[i]) << i;
  GlobalUnlock(handle);

  ULARGE_INTEGER size;
  size.QuadPart = 2;
  ASSERT_EQ(S_OK, stream->SetSize(size));
  ASSERT_EQ(S_OK, stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr));
  EXPECT_EQ("he", ReadAll(stream));
  size.QuadPart = 6;
  ASSERT_EQ(S_OK, stream->SetSize(size));
  ASSERT_EQ(S_OK, stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr));
  EXPECT_EQ(std::string("he\0\0\0\0", 6), ReadAll(stream)) << "a grown size reads as zero";

  // Without delete_on_release the handle outlives the stream.
  ASSERT_EQ(S_OK, GetHGlobalFromStream(stream, &handle));
  EXPECT_EQ(0u, stream->Release());
  EXPECT_EQ(6u, GlobalSize(handle));
  EXPECT_EQ(nullptr, GlobalFree(handle));
}

TEST(HGlobalStreamTest, RefusesDeadHandlesAndNullOutputs) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 4);
  GlobalFree(handle);
  IStream* stream = reinterpret_cast<IStream*>(&handle);
  EXPECT_EQ(E_INVALIDARG, CreateStreamOnHGlobal(handle, TRUE, &stream));
  EXPECT_EQ(nullptr, stream);
  EXPECT_EQ(E_INVALIDARG, CreateStreamOnHGlobal(nullptr, TRUE, nullptr));
  HGLOBAL out = &handle;
  EXPECT_EQ(E_INVALIDARG, GetHGlobalFromStream(nullptr, &out));
  EXPECT_EQ(nullptr, out);

  // The handle freed behind a live stream: reads fail instead of touching freed memory.
  HGLOBAL live = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(live, FALSE, &stream));
  GlobalFree(live);
  char buffer[4];
  ULONG got = 7;
  EXPECT_EQ(E_FAIL, stream->Read(buffer, 4, &got));
  EXPECT_EQ(0u, got);
  stream->Release();
}

}  // namespace
