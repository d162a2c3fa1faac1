/*
 * Replaces the global allocation functions with malloc and free wrappers that, while an
 * AllocationCounter lives, add or subtract each block's heap footprint and a block count in one
 * file-level tally. Construction zeroes the tally and switches counting on, destruction switches
 * it off, and held() reads the tally in between.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace bench {

namespace {

// glibc's per-chunk header, which malloc_usable_size leaves out.
constexpr int64_t ChunkHeader = sizeof(std::size_t);

// One tally for the whole process, so held() reports only from the latest construction.
bool counting = false;
HeapUse current;

// Measured from the block itself rather than from the requested size, so a free subtracts exactly
// what its allocation added; for example, a usable size of 24 counts as 32 where size_t is 8
// bytes.
int64_t footprint(void* block) {
  return static_cast<int64_t>(malloc_usable_size(block)) + ChunkHeader;
}

}  // namespace

AllocationCounter::AllocationCounter() {
  current = HeapUse();
  counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

HeapUse AllocationCounter::held() const { return current; }

void* countedAllocate(std::size_t size) {
  // A zero-byte request still gets a distinct non-null block, which operator new must return.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr && counting) {
    current.bytes += footprint(block);
    ++current.blocks;
  }
  return block;
}

void countedFree(void* block) {
  if (block == nullptr) return;
  if (counting) {
    current.bytes -= footprint(block);
    --current.blocks;
  }
  std::free(block);
}

}  // namespace bench

// The global forms every allocation of the model and of nlohmann::json goes through. The aligned
// forms keep the library's versions, which pair with each other.
void* operator new(std::size_t size) {
  void* block = bench::countedAllocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return bench::countedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return bench::countedAllocate(size);
}
void operator delete(void* block) noexcept { bench::countedFree(block); }
void operator delete[](void* block) noexcept { bench::countedFree(block); }
void operator delete(void* block, std::size_t) noexcept { bench::countedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { bench::countedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { bench::countedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { bench::countedFree(block); }
