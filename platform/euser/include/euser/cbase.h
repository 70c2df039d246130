// CBase, the base of heap-allocated classes, and new (ELeave).
#ifndef EUSER_CBASE_H
#define EUSER_CBASE_H

#include <e32def.h>

#include <cstddef>

enum TLeave { ELeave };

// new (ELeave) T: leaves with KErrNoMemory instead of giving null. Injected
// heap failures reach it.
TAny* operator new(std::size_t aSize, TLeave);
TAny* operator new[](std::size_t aSize, TLeave);
void operator delete(TAny* aPtr, TLeave) noexcept;
void operator delete[](TAny* aPtr, TLeave) noexcept;

// The base of classes that live on the heap: a virtual destructor (the
// cleanup stack deletes through CBase*), no copying, and memory that is
// zero-filled before the constructor runs, so members start at 0 or null.
// Plain new gives null when memory runs out; new (ELeave) leaves.
class CBase {
public:
  virtual ~CBase();
  static TAny* operator new(std::size_t aSize) noexcept;
  static TAny* operator new(std::size_t aSize, TLeave);
  static void operator delete(TAny* aPtr) noexcept;
  static void operator delete(TAny* aPtr, TLeave) noexcept;

protected:
  CBase() = default;

public:
  CBase(const CBase&) = delete;
  CBase& operator=(const CBase&) = delete;
};

#endif
