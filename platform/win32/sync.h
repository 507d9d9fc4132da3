// Locks and events in the shapes the game's threads use them, over the standard library.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>

inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

// A recursive lock; usable with std::lock_guard and std::unique_lock.
class CriticalSection {
 public:
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// A manual-reset event: stays signalled from Set until Reset.
class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool signalled = false) : signalled_(signalled) {}
  void Set();
  void Reset();
  bool IsSet();
  // True when the event is signalled within the timeout (INFINITE waits for ever).
  bool Wait(uint32_t timeoutMs);
  // True when the event is signalled before the deadline.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_;
};

// True when every event is signalled within the timeout.
bool WaitForAllEvents(std::span<ManualResetEvent* const> events, uint32_t timeoutMs);
