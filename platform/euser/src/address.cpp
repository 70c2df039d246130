// Addresses in 32-bit values where addresses are wider: each address
// converted takes a slot of one table of the process, found again through
// its hash, and its value is the slot's number plus one (0 stays null).
// Slots are only ever filled, never emptied or changed, so relaxed atomics
// suffice: the table orders nothing between its callers, and a race between
// them stays visible to ThreadSanitizer.
#include <euser/address.h>

#if UINTPTR_MAX > 0xffffffffu

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const TUint32 KSlotBits = 22;
const TUint32 KSlots = 1u << KSlotBits;

std::atomic<std::uintptr_t> slots[KSlots];

TUint32 HomeSlot(std::uintptr_t aAddress) {
  return TUint32((std::uint64_t(aAddress) * 0x9e3779b97f4a7c15u) >> (64 - KSlotBits));
}

}  // namespace

TUint32 Address32::ToValue(const TAny* aAddress) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(aAddress);
  if (address == 0) {
    return 0;
  }
  TUint32 slot = HomeSlot(address);
  for (TUint32 probes = 0; probes < KSlots; ++probes, slot = (slot + 1) % KSlots) {
    std::uintptr_t held = slots[slot].load(std::memory_order_relaxed);
    if (held == 0 && slots[slot].compare_exchange_strong(held, address, std::memory_order_relaxed)) {
      return slot + 1;
    }
    if (held == address) {  // also when another thread has just taken the slot for it
      return slot + 1;
    }
  }
  std::fprintf(stderr, "Address32: more than %u addresses\n", unsigned(KSlots));
  std::abort();
}

TAny* Address32::ToAddress(TUint32 aValue) {
  if (aValue == 0 || aValue > KSlots) {
    return nullptr;
  }
  return reinterpret_cast<TAny*>(slots[aValue - 1].load(std::memory_order_relaxed));
}

#endif
