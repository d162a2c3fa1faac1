// Heap bytes held by what a benchmark builds: the benchmark binary replaces the global
// operator new and delete (and pugixml's allocation functions) with counting versions.
#ifndef BENCH_ALLOCATIONCOUNTER_H
#define BENCH_ALLOCATIONCOUNTER_H

#include <cstddef>
#include <cstdint>

namespace bench {

// What the heap held for the counted code: the usable size of each block plus glibc's 8-byte
// chunk header, and the number of blocks.
struct HeapUse {
  int64_t bytes = 0;
  int64_t blocks = 0;
};

// Counts every block allocated or freed while it lives (single-threaded use only); blocks
// allocated before and freed during the count are subtracted too.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Bytes and blocks allocated minus those freed since construction.
  HeapUse held() const;
};

// The counting allocation functions, also handed to pugixml.
void* countedAllocate(std::size_t size);
void countedFree(void* block);

}  // namespace bench

#endif  // BENCH_ALLOCATIONCOUNTER_H
