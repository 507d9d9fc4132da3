// The registry of resource caches: every cache registers itself, so one call can drop every entry
// nobody uses any more; a low-priority thread beside it waits for timed purges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/sync.h"

namespace orvane {

// The base of every registered cache. Users take lock() around their own operations, so a purge
// never runs inside a lookup.
class base_caches_t {
 public:
  base_caches_t();
  virtual ~base_caches_t();
  base_caches_t(const base_caches_t&) = delete;
  base_caches_t& operator=(const base_caches_t&) = delete;

  // Entries in use elsewhere get the expiry keep_until; unused entries whose expiry lies before now
  // (by the signed difference of the tick counts) are removed.
  virtual void Purge(uint32_t now, uint32_t keep_until) = 0;
  // Entries in use elsewhere get the expiry keep_until; every other entry is removed.
  virtual void PurgeUnused(uint32_t keep_until) = 0;

  CriticalSection& lock() { return lock_; }

 private:
  friend void RegisterCache(base_caches_t* cache);
  friend void UnregisterCache(base_caches_t* cache);

  CriticalSection lock_;
  bool registered_ = false;
};

// Adds a cache to the registry in address order; a cache already present stays once.
void RegisterCache(base_caches_t* cache);
void UnregisterCache(base_caches_t* cache);
size_t RegisteredCacheCount();

}  // namespace orvane

// Drops every cached entry nobody holds; held ones are kept for 45 more seconds.
void PurgeAllCaches();
// Start-up and exit: the purge thread and its stop event.
void StartCacheRegistry();
void StopCacheRegistry();
