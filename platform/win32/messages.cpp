// One queue for the main thread: posted messages in order, calls sent from other threads, the quit
// request, and a waiter that sleeps on the queue or on the installed event source.
#include "platform/win32/messages.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/win32/time.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"

namespace {

// As a timeout it means that no timer bounds the sleep, so the wait gets no deadline.
constexpr uint32_t kNoLimit = 0xFFFFFFFF;

// Lives on the stack of the sending thread, which stays blocked until `done` is set; the queue
// holds only a pointer to it.
struct SentCall {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable changed;  // something arrived, or a sent call was answered
  std::deque<MSG> posted;
  std::deque<SentCall*> sent;
  bool quitPending = false;
  int quitCode = 0;
  UINT arrivedKinds = 0;
  // Counts arrivals, so that a sleeper can tell a real one from a spurious wake-up of the
  // condition variable.
  uint64_t changes = 0;
  bool waiting = false;     // the main thread sleeps in the source's wait
  bool wakeQueued = false;  // a wake has been sent to that wait already
  // Its functions are copied out under the lock and called without it, since they may come back
  // into the queue.
  MessageSource source;
};

// Never destroyed: worker threads may still post while static destructors run.
Queue& TheQueue() {
  static Queue* queue = new Queue;
  return *queue;
}

// Anything that is neither key nor mouse counts as a posted message, even a WM_TIMER posted by
// hand.
UINT KindOf(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (message > WM_MOUSEMOVE && message <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

// Both ends are inclusive, and only 0, 0 lifts the filter: a range of 0x100 to 0 matches nothing.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

// Handles are compared exactly, so a filter on a parent does not let its children's messages
// through.
bool ForWindow(HWND target, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
  return target == filter;
}

// Called with the lock held after anything arrived; returns the source's wake when it must be
// called (after unlocking).
std::function<void()> NoteArrivalLocked(Queue& queue, UINT kinds) {
  queue.arrivedKinds |= kinds;
  ++queue.changes;
  // One wake per wait is enough: of three posts during one sleep, only the first returns the wake.
  if (!queue.waiting || queue.wakeQueued || !queue.source.wake) return {};
  queue.wakeQueued = true;
  return queue.source.wake;
}

void Arrived(Queue& queue, UINT kinds) {
  std::function<void()> wake;
  {
    std::lock_guard lock(queue.mutex);
    wake = NoteArrivalLocked(queue, kinds);
  }
  // The condition variable serves a main thread without a source as well as senders waiting for
  // answers, hence all are notified.
  queue.changed.notify_all();
  if (wake) wake();
}

void DrainSource(Queue& queue) {
  std::function<void()> drain;
  {
    std::lock_guard lock(queue.mutex);
    drain = queue.source.drain;
  }
  if (drain) drain();
}

// The window is looked up at the time of the call: a message whose window has gone meanwhile
// yields 0.
LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowTarget target;
  if (!FindWindowTarget(hwnd, &target)) return 0;
  return target.proc(hwnd, message, wParam, lParam);
}

// Runs the calls other threads sent, in order, and answers each.
void RunSentCalls(Queue& queue) {
  for (;;) {
    SentCall* call = nullptr;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.sent.empty()) return;
      call = queue.sent.front();
      // Taken out before it runs: the procedure may pump messages itself, and that inner loop must
      // not run the same call again.
      queue.sent.pop_front();
    }
    // Runs unlocked, because the procedure may post or send and the mutex is not recursive.
    const LRESULT result = CallWindow(call->hwnd, call->message, call->wParam, call->lParam);
    {
      std::lock_guard lock(queue.mutex);
      call->result = result;
      // Once the lock is released after this, the sender may return and its SentCall vanish, so
      // `call` is not touched again.
      call->done = true;
    }
    queue.changed.notify_all();
  }
}

// Takes the first posted match and leaves the skipped messages in their order. The caller holds
// the lock.
bool TakeLocked(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!ForWindow(it->hwnd, hwnd) || !InRange(it->message, filterMin, filterMax)) continue;
    *msg = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  // The window filter does not hide the quit request, but the range does: a filter for key
  // messages alone leaves it pending.
  if (queue.quitPending && InRange(WM_QUIT, filterMin, filterMax)) {
    *msg = {nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {0, 0}};
    if (remove) queue.quitPending = false;
    return true;
  }
  if (!InRange(WM_TIMER, filterMin, filterMax)) return false;
  return TakeDueTimer(hwnd, remove, msg);
}

// Sleeps until something arrives or the next timer is due.
void WaitLocked(Queue& queue, std::unique_lock<std::mutex>& lock) {
  const uint32_t timeout = MillisecondsToNextTimer();
  // A timer is already due: the caller's loop looks again at once.
  if (timeout == 0) return;
  const uint64_t seen = queue.changes;
  if (!queue.source.wait) {
    const auto arrived = [&] { return queue.changes != seen; };
    if (timeout == kNoLimit) {
      queue.changed.wait(lock, arrived);
    } else {
      queue.changed.wait_for(lock, std::chrono::milliseconds(timeout), arrived);
    }
    return;
  }
  // Set before unlocking, so that an arrival in the gap before the wait begins still calls wake.
  queue.waiting = true;
  const auto wait = queue.source.wait;
  lock.unlock();
  wait(timeout);
  lock.lock();
  queue.waiting = false;
  queue.wakeQueued = false;
}

bool WindowFilterValid(HWND hwnd) {
  return !hwnd || hwnd == reinterpret_cast<HWND>(-1) || IsWindow(hwnd);
}

}  // namespace

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window passes, as it addresses the thread itself.
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  Queue& queue = TheQueue();
  {
    std::lock_guard lock(queue.mutex);
    queue.posted.push_back({hwnd, message, wParam, lParam, GetTickCount(), {0, 0}});
  }
  Arrived(queue, KindOf(message));
  return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowTarget target;
  if (!FindWindowTarget(hwnd, &target)) return 0;
  // A queued call would never be answered here, since this thread would be waiting for itself.
  if (target.thread == std::this_thread::get_id())
    return target.proc(hwnd, message, wParam, lParam);

  Queue& queue = TheQueue();
  SentCall call{hwnd, message, wParam, lParam};
  std::function<void()> wake;
  std::unique_lock lock(queue.mutex);
  queue.sent.push_back(&call);
  wake = NoteArrivalLocked(queue, QS_SENDMESSAGE);
  lock.unlock();
  queue.changed.notify_all();
  if (wake) wake();
  lock.lock();
  // No time limit: the sender blocks until the window's thread next looks at its messages. An
  // answer given before this line is seen by the test of `done`.
  queue.changed.wait(lock, [&] { return call.done; });
  return call.result;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg || !WindowFilterValid(hwnd)) return -1;
  Queue& queue = TheQueue();
  for (;;) {
    DrainSource(queue);
    RunSentCalls(queue);
    std::unique_lock lock(queue.mutex);
    queue.arrivedKinds = 0;
    if (TakeLocked(queue, msg, hwnd, filterMin, filterMax, true)) {
      return msg->message == WM_QUIT ? 0 : 1;
    }
    // A call sent after RunSentCalls but before the lock has already been counted in `changes`, so
    // the wait would sleep past it; go round and run it first.
    if (!queue.sent.empty()) continue;
    WaitLocked(queue, lock);
  }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg || !WindowFilterValid(hwnd)) return FALSE;
  Queue& queue = TheQueue();
  DrainSource(queue);
  RunSentCalls(queue);
  std::lock_guard lock(queue.mutex);
  queue.arrivedKinds = 0;
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  // A quit request counts as found and gives TRUE, so the caller has to check for WM_QUIT itself.
  return TakeLocked(queue, msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure the timer was really set with is called: lParam is just a number that
    // anyone may post.
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // A timer message with an unknown procedure is dropped, not passed on to the window.
    if (!IsTimerProc(msg->hwnd, msg->wParam, proc)) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  return (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) ? TRUE
                                                                                      : FALSE;
}

void PostQuitMessage(int exitCode) {
  Queue& queue = TheQueue();
  {
    std::lock_guard lock(queue.mutex);
    // Kept apart from the posted messages so that those go first; a second request before the
    // first is taken replaces its code.
    queue.quitPending = true;
    queue.quitCode = exitCode;
  }
  Arrived(queue, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

DWORD GetQueueStatus(UINT flags) {
  Queue& queue = TheQueue();
  DrainSource(queue);
  const bool timerDue = AnyTimerDue();
  std::lock_guard lock(queue.mutex);
  UINT waitingKinds = timerDue ? QS_TIMER : 0;
  // Messages still queued are counted anew each time. With one WM_KEYDOWN left in the queue, a
  // first call reports QS_KEY in both words, a second only in the high word.
  for (const MSG& msg : queue.posted) waitingKinds |= KindOf(msg.message);
  if (queue.quitPending) waitingKinds |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!queue.sent.empty()) waitingKinds |= QS_SENDMESSAGE;
  const UINT arrived = queue.arrivedKinds | (timerDue ? QS_TIMER : 0);
  // Clears every kind, including those that `flags` left out of the answer.
  queue.arrivedKinds = 0;
  return ((waitingKinds & flags & 0xFFFF) << 16) | (arrived & flags & 0xFFFF);
}

void SetMessageSource(MessageSource source) {
  Queue& queue = TheQueue();
  {
    std::lock_guard lock(queue.mutex);
    queue.source = std::move(source);
  }
  // No kind is recorded, but the change ends a sleep on the condition variable, and the next round
  // uses the new source.
  Arrived(queue, 0);
}

// Goes through Arrived because a bare notify would not do: the sleeper checks that `changes` has
// moved.
void WakeMessageQueue() { Arrived(TheQueue(), 0); }
