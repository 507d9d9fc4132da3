// The registry of resource caches: every cache registers itself, so one call can drop every entry
// nobody uses any more; a low-priority thread beside it waits for timed purges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/sync.h"

namespace orvane {

// What a purge takes out of a cache, handed back so that the caller lets it go once every lock is
// released: releasing a resource may take locks of its own (a texture takes the graphics lock, which
// a loading thread holds while it asks the cache).
using dropped_entries_t = std::vector<std::shared_ptr<const void>>;

// The base of every registered cache. Users take lock() around their own operations, so a purge
// never runs inside a lookup.
class base_caches_t {
 public:
  base_caches_t();
  virtual ~base_caches_t();
  base_caches_t(const base_caches_t&) = delete;
  base_caches_t& operator=(const base_caches_t&) = delete;

  // Called under lock(). Entries in use elsewhere get the expiry keep_until; unused entries whose
  // expiry lies before now (by the signed difference of the tick counts) are removed and returned.
  [[nodiscard]] virtual dropped_entries_t Purge(uint32_t now, uint32_t keep_until) = 0;
  // Called under lock(). Entries in use elsewhere get the expiry keep_until; every other entry is
  // removed and returned.
  [[nodiscard]] virtual dropped_entries_t PurgeUnused(uint32_t keep_until) = 0;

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
