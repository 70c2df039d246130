// Counts the heap cells of the whole process around malloc's own
// functions, operator new and the platform's heap included: every
// allocation made (HeapAllocations), the cells alive (HeapCellsAlive) and
// the largest cell asked for since ResetLargestHeapCell (LargestHeapCell).
// Include it in one source file of a program. A sanitizer keeps malloc for
// itself (and finds leaks on its own): there both counts stay 0.
#ifndef HEAPCELLS_H
#define HEAPCELLS_H

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline long HeapAllocations() { return 0; }
inline long HeapCellsAlive() { return 0; }
inline void ResetLargestHeapCell() {}
inline std::size_t LargestHeapCell() { return 0; }
#else
namespace heapcells {
inline std::atomic<long> gAllocations = 0;
inline std::atomic<long> gAlive = 0;
inline std::atomic<std::size_t> gLargest = 0;
inline void Asked(std::size_t aSize) {
  std::size_t largest = gLargest.load(std::memory_order_relaxed);
  while (aSize > largest && !gLargest.compare_exchange_weak(largest, aSize, std::memory_order_relaxed)) {
  }
}
inline void* Counted(void* aCell, bool aNew) {
  if (aCell && aNew) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAlive.fetch_add(1, std::memory_order_relaxed);
  }
  return aCell;
}
}  // namespace heapcells

inline long HeapAllocations() { return heapcells::gAllocations; }
inline long HeapCellsAlive() { return heapcells::gAlive; }
inline void ResetLargestHeapCell() { heapcells::gLargest = 0; }
inline std::size_t LargestHeapCell() { return heapcells::gLargest; }

extern "C" {
void* __libc_malloc(std::size_t aSize);
void* __libc_calloc(std::size_t aCount, std::size_t aSize);
void* __libc_realloc(void* aCell, std::size_t aSize);
void __libc_free(void* aCell);

void* malloc(std::size_t aSize) {
  heapcells::Asked(aSize);
  return heapcells::Counted(__libc_malloc(aSize), true);
}
void* calloc(std::size_t aCount, std::size_t aSize) {
  heapcells::Asked(aCount * aSize);
  return heapcells::Counted(__libc_calloc(aCount, aSize), true);
}
// A cell that moves stays one cell; realloc to 0 frees it.
void* realloc(void* aCell, std::size_t aSize) {
  heapcells::Asked(aSize);
  void* cell = __libc_realloc(aCell, aSize);
  if (aCell && !aSize) {
    heapcells::gAlive.fetch_sub(1, std::memory_order_relaxed);
  }
  return heapcells::Counted(cell, !aCell);
}
void free(void* aCell) {
  if (aCell) {
    heapcells::gAlive.fetch_sub(1, std::memory_order_relaxed);
  }
  __libc_free(aCell);
}
}
#endif

#endif
