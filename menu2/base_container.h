// `menu2::CBaseContainer`: the registry both the widget tree and the advance list are made of. A
// deque of elements with visit stamps, and a generation that every change advances, so that a walk
// may call code that inserts, removes or reorders elements and still visits each element once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/win32/sync.h"

namespace menu2 {

// The one lock of the tree and the advance list; the same thread may take it again.
CriticalSection& GetMenuLock();

// The next value of a stamp or generation: 0 is skipped, so it never marks anything.
inline uint32_t NextStamp(uint32_t value) { return value == UINT32_MAX ? 1 : value + 1; }

// The order of a registry that never reorders.
struct no_operate_t {
  static constexpr bool kReorders = false;
  template <typename Entry>
  bool operator()(const Entry&, const Entry&) const {
    return false;
  }
};

template <typename Element, typename Order>
class CBaseContainer {
 public:
  using Entry = std::pair<Element*, uint32_t>;  // element and visit stamp

  CBaseContainer() = default;
  virtual ~CBaseContainer() = default;
  CBaseContainer(const CBaseContainer&) = delete;
  CBaseContainer& operator=(const CBaseContainer&) = delete;

  // Pushes the element at the front when it is not there yet.
  bool Insert(Element* element) {
    std::lock_guard lock(GetMenuLock());
    if (Position(element) != entries.end()) return false;
    entries.emplace_front(element, 0);
    Changed();
    OnInserted();
    return true;
  }
  bool Remove(Element* element) {
    std::lock_guard lock(GetMenuLock());
    const auto found = Position(element);
    if (found == entries.end()) return false;
    entries.erase(found);
    generation = NextStamp(generation);
    OnRemoved();
    return true;
  }
  // Stable, so that inside one group the order stays as it was.
  void Sort() {
    std::lock_guard lock(GetMenuLock());
    if constexpr (Order::kReorders) std::stable_sort(entries.begin(), entries.end(), order);
    generation = NextStamp(generation);
    needsSort = false;
    OnReordered();
  }
  void SortIfNeeded() {
    std::lock_guard lock(GetMenuLock());
    if (needsSort) Sort();
  }
  bool empty() const { return entries.empty(); }

  // Visits every element once, front to back (or back to front), under the lock; `work` returns
  // true to stop. A change of the registry made by the work restarts the pass, and the stamps keep
  // the restarted pass from visiting anything twice.
  template <typename Work>
  void Walk(bool frontToBack, Work&& work) {
    std::lock_guard lock(GetMenuLock());
    walkStamp = NextStamp(walkStamp);
    const uint32_t stamp = walkStamp;
    for (bool restart = true; restart;) {
      restart = false;
      SortIfNeeded();
      const uint32_t remembered = generation;
      for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[frontToBack ? i : entries.size() - 1 - i];
        if (entry.second == stamp) continue;
        entry.second = stamp;
        if (work(entry.first)) return;
        SortIfNeeded();
        if (generation != remembered) {
          restart = true;
          break;
        }
      }
    }
  }

  Order order;
  std::deque<Entry> entries;
  uint32_t walkStamp = 0;
  uint32_t generation = 1;
  bool needsSort = false;

 protected:
  typename std::deque<Entry>::iterator Position(const Element* element) {
    return std::find_if(entries.begin(), entries.end(),
                        [element](const Entry& entry) { return entry.first == element; });
  }
  // An insertion or an order change: a new generation and a sort before the next walk.
  void Changed() {
    generation = NextStamp(generation);
    needsSort = true;
  }
  // Moves an entry, with its stamp, to the front.
  void MoveToFront(typename std::deque<Entry>::iterator position) {
    const Entry entry = *position;
    entries.erase(position);
    entries.push_front(entry);
    Changed();
  }

  virtual void OnInserted() {}
  virtual void OnRemoved() {}
  virtual void OnReordered() {}
};

}  // namespace menu2
