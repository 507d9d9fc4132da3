// Manual-reset events over a mutex and a condition variable; waits measure against one deadline.
#include "platform/win32/sync.h"

#include <chrono>

// The waiters are woken under the lock: a waiter that sees the event set may destroy it as soon
// as it has the lock, so nothing of the event is touched after the lock is let go.
void ManualResetEvent::Set() {
  std::lock_guard lock(mutex_);
  signalled_ = true;
  changed_.notify_all();
}

void ManualResetEvent::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

bool ManualResetEvent::IsSet() {
  std::lock_guard lock(mutex_);
  return signalled_;
}

bool ManualResetEvent::Wait(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  if (timeoutMs == INFINITE) {
    changed_.wait(lock, [this] { return signalled_; });
    return true;
  }
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return signalled_; });
}

bool ManualResetEvent::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return changed_.wait_until(lock, deadline, [this] { return signalled_; });
}

bool WaitForAllEvents(std::span<ManualResetEvent* const> events, uint32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (ManualResetEvent* event : events) {
    if (!event) continue;
    const bool set = timeoutMs == INFINITE ? event->Wait(INFINITE) : event->WaitUntil(deadline);
    if (!set) return false;
  }
  return true;
}
