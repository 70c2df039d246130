// Counts the heap cells of the whole process around malloc's own
// functions, operator new and the platform's heap included: every
// allocation made (HeapAllocations) and the cells alive (HeapCellsAlive).
// Include it in one source file of a program. A sanitizer keeps malloc for
// itself (and finds leaks on its own): there both counts stay 0.
#ifndef HEAPCELLS_H
#define HEAPCELLS_H

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline long HeapAllocations() { return 0; }
inline long HeapCellsAlive() { return 0; }
#else
namespace heapcells {
inline std::atomic<long> gAllocations = 0;
inline std::atomic<long> gAlive = 0;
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

extern "C" {
void* __libc_malloc(std::size_t aSize);
void* __libc_calloc(std::size_t aCount, std::size_t aSize);
void* __libc_realloc(void* aCell, std::size_t aSize);
void __libc_free(void* aCell);

void* malloc(std::size_t aSize) { return heapcells::Counted(__libc_malloc(aSize), true); }
void* calloc(std::size_t aCount, std::size_t aSize) { return heapcells::Counted(__libc_calloc(aCount, aSize), true); }
// A cell that moves stays one cell; realloc to 0 frees it.
void* realloc(void* aCell, std::size_t aSize) {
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
