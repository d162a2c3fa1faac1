#ifndef COMMONJ_SDO_POINTERSET_H
#define COMMONJ_SDO_POINTERSET_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace commonj::sdo {

// A set of object addresses in one flat table (open addressing, linear probing): constant
// time on average without an allocation per member, so that a list of many elements can
// answer "is this object an element?" cheaply. Null is never a member.
class PointerSet {
 public:
  // 1 when p is a member, else 0.
  size_t count(const void* p) const {
    if (slots.empty() || p == nullptr) return 0;
    for (size_t i = hash(p) & mask();; i = (i + 1) & mask()) {
      if (slots[i] == p) return 1;
      if (slots[i] == nullptr) return 0;
    }
  }

  // Adds p (nothing when it is null or already a member).
  void insert(const void* p) {
    if (p == nullptr || count(p) != 0) return;
    if ((used + 1) * 2 > slots.size()) rehash();
    size_t i = hash(p) & mask();
    while (slots[i] != nullptr && slots[i] != Removed) i = (i + 1) & mask();
    if (slots[i] == nullptr) ++used;
    slots[i] = p;
    ++live;
  }

  // Removes p when it is a member.
  void erase(const void* p) {
    if (slots.empty() || p == nullptr) return;
    for (size_t i = hash(p) & mask(); slots[i] != nullptr; i = (i + 1) & mask()) {
      if (slots[i] == p) {
        slots[i] = Removed;
        --live;
        return;
      }
    }
  }

 private:
  // Marks a freed slot; no object lives at address 1.
  static inline const void* const Removed = reinterpret_cast<const void*>(uintptr_t{1});

  static size_t hash(const void* p) {
    uint64_t x = reinterpret_cast<uintptr_t>(p);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<size_t>(x);
  }
  size_t mask() const { return slots.size() - 1; }

  // Rebuilds the table with room for four times the live members (at least 16 slots), which
  // also drops the removed markers.
  void rehash() {
    size_t capacity = 16;
    while (capacity < (live + 1) * 4) capacity *= 2;
    std::vector<const void*> old(capacity, nullptr);
    old.swap(slots);
    used = live;
    for (const void* p : old) {
      if (p == nullptr || p == Removed) continue;
      size_t i = hash(p) & mask();
      while (slots[i] != nullptr) i = (i + 1) & mask();
      slots[i] = p;
    }
  }

  std::vector<const void*> slots;
  size_t used = 0;  // slots not empty: members and removed markers
  size_t live = 0;  // members
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_POINTERSET_H
