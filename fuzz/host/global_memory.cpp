// Global memory blocks over malloc, for the native fuzz build.
#include "windows.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Larger requests fail, as they would in a 32-bit process that has run out
// of address space; it also keeps a fuzzing run's memory bounded.
const SIZE_T largestBlock = SIZE_T(64) << 20;
const uint32_t blockTag = 0x6B6F6C42;  // "Blok"

// The handle callers hold is the address of this struct, not of the memory. For a zero-sized block
// bytes is null and size is 0.
struct Block {
  uint32_t tag;
  unsigned locks;
  SIZE_T size;
  uint8_t* bytes;
};

Block* checked(HGLOBAL handle, const char* call) {
  Block* block = static_cast<Block*>(handle);
  if (!block || block->tag != blockTag) {
    fprintf(stderr, "%s: not a global memory block (%p)\n", call, handle);
    abort();
  }
  return block;
}

uint8_t* newBytes(SIZE_T size, UINT flags) {
  if (size == 0) return nullptr;
  uint8_t* bytes = static_cast<uint8_t*>(malloc(size));
  // Without GMEM_ZEROINIT the memory gets a fixed nonzero fill, so a read of bytes nobody wrote
  // gives the same result on each run.
  if (bytes) memset(bytes, (flags & GMEM_ZEROINIT) ? 0x00 : 0xA5, size);
  return bytes;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > largestBlock) return nullptr;
  uint8_t* memory = newBytes(bytes, flags);
  if (bytes != 0 && !memory) return nullptr;
  return new Block{blockTag, 0, bytes, memory};
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  Block* old = checked(handle, "GlobalReAlloc");
  if (old->locks != 0) {
    fprintf(stderr, "GlobalReAlloc: block %p is still locked\n", handle);
    abort();
  }
  if (bytes > largestBlock) return nullptr;
  uint8_t* memory = newBytes(bytes, flags);
  // Both failure returns come before the old block is touched, so after a null result the caller's
  // handle and bytes still stand.
  if (bytes != 0 && !memory) return nullptr;
  // Growing 4 bytes to 10 copies 4 and leaves six with the fill; shrinking 10 to 4 also copies 4.
  SIZE_T kept = old->size < bytes ? old->size : bytes;
  if (kept) memcpy(memory, old->bytes, kept);
  free(old->bytes);
  old->tag = 0;
  delete old;
  return new Block{blockTag, 0, bytes, memory};
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = checked(handle, "GlobalLock");
  // No lock is counted here, so an empty block can be reallocated without an unlock.
  if (!block->bytes) return nullptr;
  ++block->locks;
  return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = checked(handle, "GlobalUnlock");
  // The count stops at zero instead of wrapping. After two locks, the first unlock returns TRUE
  // and the second FALSE.
  if (block->locks > 0) --block->locks;
  return block->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Block* block = checked(handle, "GlobalFree");
  free(block->bytes);
  block->tag = 0;
  delete block;
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL handle) { return checked(handle, "GlobalSize")->size; }
