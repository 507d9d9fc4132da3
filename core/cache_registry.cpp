// The cache registry: registration in address order, the purge of everything unused, and the purge
// thread that wakes every 15 seconds.
#include "core/cache_registry.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/time.h"

namespace {

constexpr uint32_t kKeepMs = 45000;
constexpr uint32_t kPurgeWaitMs = 15000;

struct Registry {
  CriticalSection lock;
  std::vector<orvane::base_caches_t*> caches;  // sorted by address, no duplicates
  ManualResetEvent stop;
  std::thread thread;
  // Timed purges run only while this is positive; nothing raises it, so caches are purged only
  // through PurgeAllCaches.
  int purge_gate = 0;

  // A thread still running at exit is stopped here, so it never outlives the registry.
  ~Registry() {
    if (!thread.joinable()) return;
    stop.Set();
    thread.join();
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Thread priorities have no counterpart here: the thread simply runs at the normal priority.
// Runs purge on every cache under the registry's lock and the cache's own; what they drop is
// released by the caller after both locks are let go.
template <typename PurgeOne>
orvane::dropped_entries_t PurgeEach(Registry& registry, PurgeOne purge) {
  orvane::dropped_entries_t dropped;
  std::lock_guard<CriticalSection> guard(registry.lock);
  for (orvane::base_caches_t* cache : registry.caches) {
    std::lock_guard<CriticalSection> cacheGuard(cache->lock());
    orvane::dropped_entries_t more = purge(*cache);
    dropped.insert(dropped.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
  }
  return dropped;
}

void PurgeThread(Registry& registry) {
  while (!registry.stop.Wait(kPurgeWaitMs)) {
    if (registry.purge_gate <= 0) continue;
    const uint32_t now = GetTickCount();
    PurgeEach(registry,
              [now](orvane::base_caches_t& cache) { return cache.Purge(now, now + kKeepMs); });
  }
}

}  // namespace

namespace orvane {

base_caches_t::base_caches_t() { RegisterCache(this); }

base_caches_t::~base_caches_t() { UnregisterCache(this); }

void RegisterCache(base_caches_t* cache) {
  Registry& registry = TheRegistry();
  std::lock_guard<CriticalSection> guard(registry.lock);
  cache->registered_ = true;
  auto place = std::lower_bound(registry.caches.begin(), registry.caches.end(), cache);
  if (place == registry.caches.end() || *place != cache) registry.caches.insert(place, cache);
}

void UnregisterCache(base_caches_t* cache) {
  Registry& registry = TheRegistry();
  std::lock_guard<CriticalSection> guard(registry.lock);
  if (!cache->registered_) return;
  cache->registered_ = false;
  auto place = std::lower_bound(registry.caches.begin(), registry.caches.end(), cache);
  if (place != registry.caches.end() && *place == cache) registry.caches.erase(place);
}

size_t RegisteredCacheCount() {
  Registry& registry = TheRegistry();
  std::lock_guard<CriticalSection> guard(registry.lock);
  return registry.caches.size();
}

}  // namespace orvane

void PurgeAllCaches() {
  const uint32_t keepUntil = GetTickCount() + kKeepMs;
  PurgeEach(TheRegistry(),
            [keepUntil](orvane::base_caches_t& cache) { return cache.PurgeUnused(keepUntil); });
}

void StartCacheRegistry() {
  Registry& registry = TheRegistry();
  if (registry.thread.joinable()) return;
  registry.stop.Reset();
  registry.thread = std::thread(PurgeThread, std::ref(registry));
}

void StopCacheRegistry() {
  Registry& registry = TheRegistry();
  if (!registry.thread.joinable()) return;
  registry.stop.Set();
  registry.thread.join();
}
