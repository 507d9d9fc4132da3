// The timer list, measured on the monotonic clock. A timer is due once its period has passed since
// it was set or last taken; it never queues more than one WM_TIMER however long it waits.
#include "platform/win32/timers.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/win32/messages.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"

namespace {

// Keeps the running timers in one mutex-guarded list and turns a due one into a WM_TIMER only when
// the message core asks for it. SetTimer stores an absolute deadline and wakes the queue,
// MillisecondsToNextTimer tells the queue how long it may sleep, and TakeDueTimer builds the
// message and moves the deadline on. Helpers ending in Locked expect the caller to hold the list's
// mutex.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  uint64_t due;
};

struct TimerList {
  std::mutex mutex;
  std::vector<Timer> timers;
  UINT_PTR nextWindowlessId = 0x7FF0;
};

// Allocated once and never freed, so the list still exists while static destructors run.
TimerList& TheTimers() {
  static TimerList* list = new TimerList;
  return *list;
}

uint64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The pointer leads into the vector: it is good only until the lock is released or a timer is
// added or erased.
Timer* FindLocked(TimerList& list, HWND hwnd, UINT_PTR id) {
  for (Timer& timer : list.timers) {
    if (timer.hwnd == hwnd && timer.id == id) return &timer;
  }
  return nullptr;
}

// Skips 0, which SetTimer returns for failure, and ids still running without a window, so a
// counter that wraps cannot hand out a live one.
UINT_PTR FreshWindowlessIdLocked(TimerList& list) {
  while (list.nextWindowlessId == 0 || FindLocked(list, nullptr, list.nextWindowlessId)) {
    ++list.nextWindowlessId;
  }
  return list.nextWindowlessId++;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  // Checked before the list's mutex is taken, so the window table's lock is never nested inside
  // it.
  if (hwnd && !IsWindow(hwnd)) return 0;
  const UINT period = std::max(elapseMs, USER_TIMER_MINIMUM);
  TimerList& list = TheTimers();
  {
    std::lock_guard lock(list.mutex);
    Timer* timer = FindLocked(list, hwnd, id);
    // Without a window, an id that names no running timer is replaced by a fresh one, and id 0
    // always asks for a new timer.
    if (!hwnd && (!timer || id == 0)) {
      id = FreshWindowlessIdLocked(list);
      timer = nullptr;
    }
    if (!timer) {
      list.timers.push_back({hwnd, id, period, proc, 0});
      timer = &list.timers.back();
    }
    timer->period = period;
    timer->proc = proc;
    timer->due = NowMs() + period;
  }
  // A blocked GetMessage must learn of the new deadline.
  WakeMessageQueue();
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  TimerList& list = TheTimers();
  std::lock_guard lock(list.mutex);
  const auto it = std::find_if(list.timers.begin(), list.timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == list.timers.end()) return FALSE;
  list.timers.erase(it);
  return TRUE;
}

bool TakeDueTimer(HWND filter, bool remove, MSG* msg) {
  TimerList& list = TheTimers();
  std::lock_guard lock(list.mutex);
  const uint64_t now = NowMs();
  Timer* earliest = nullptr;
  for (Timer& timer : list.timers) {
    // The filter (HWND)-1 skips timers that have a window, a real handle skips those of other
    // windows, and null skips none.
    if (filter == reinterpret_cast<HWND>(-1) ? timer.hwnd != nullptr
                                             : filter && timer.hwnd != filter) {
      continue;
    }
    if (timer.due > now) continue;
    if (!earliest || timer.due < earliest->due) earliest = &timer;
  }
  if (!earliest) return false;
  *msg = {earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc),
          GetTickCount(), {0, 0}};
  // Counted from now, not from the old deadline, so missed periods are dropped: period 10, due at
  // 100 and taken at 135 gives 145, not 110.
  if (remove) earliest->due = now + earliest->period;
  return true;
}

// An empty list reports 0xFFFFFFFF, so it never counts as due.
bool AnyTimerDue() { return MillisecondsToNextTimer() == 0; }

uint32_t MillisecondsToNextTimer() {
  TimerList& list = TheTimers();
  std::lock_guard lock(list.mutex);
  if (list.timers.empty()) return 0xFFFFFFFF;
  uint64_t next = UINT64_MAX;
  for (const Timer& timer : list.timers) next = std::min(next, timer.due);
  const uint64_t now = NowMs();
  if (next <= now) return 0;
  // Capped one below the value for no timer: a fresh timer with period 0xFFFFFFFF would otherwise
  // look like an empty list.
  return static_cast<uint32_t>(std::min<uint64_t>(next - now, 0xFFFFFFFE));
}

bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  TimerList& list = TheTimers();
  std::lock_guard lock(list.mutex);
  const Timer* timer = FindLocked(list, hwnd, id);
  return timer && proc && timer->proc == proc;
}

// A null handle is refused because it would match every window-less timer, the toolkit pump's
// included.
void KillWindowTimers(HWND hwnd) {
  if (!hwnd) return;
  TimerList& list = TheTimers();
  std::lock_guard lock(list.mutex);
  std::erase_if(list.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}
