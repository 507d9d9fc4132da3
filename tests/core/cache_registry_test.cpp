// The cache registry: registration, the purge of unused entries, and a purge thread that stops at
// once; and the block pool's trim and disable.
#include "core/cache_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/memory_pool.h"
#include "platform/win32/time.h"

namespace {

// A small cache of shared resources: an entry is in use while someone else holds its pointer.
class TestCache : public orvane::base_caches_t {
 public:
  struct Entry {
    std::shared_ptr<std::string> resource;
    uint32_t expiry = 0;
  };

  std::shared_ptr<std::string> Get(const std::string& name) {
    std::lock_guard<CriticalSection> guard(lock());
    Entry& entry = entries_[name];
    if (!entry.resource) entry.resource = std::make_shared<std::string>(name);
    return entry.resource;
  }
  void Put(const std::string& name, std::shared_ptr<std::string> resource) {
    std::lock_guard<CriticalSection> guard(lock());
    entries_[name].resource = std::move(resource);
  }
  bool Holds(const std::string& name) { return entries_.count(name) != 0; }
  uint32_t ExpiryOf(const std::string& name) { return entries_.at(name).expiry; }

  orvane::dropped_entries_t Purge(uint32_t now, uint32_t keep_until) override {
    return DropIf(keep_until, [now](const Entry& entry) {
      return static_cast<int32_t>(entry.expiry - now) < 0;
    });
  }
  orvane::dropped_entries_t PurgeUnused(uint32_t keep_until) override {
    return DropIf(keep_until, [](const Entry&) { return true; });
  }

 private:
  template <typename Expired>
  orvane::dropped_entries_t DropIf(uint32_t keep_until, Expired expired) {
    orvane::dropped_entries_t dropped;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.resource.use_count() > 1) {
        it->second.expiry = keep_until;
        ++it;
      } else if (expired(it->second)) {
        dropped.push_back(std::move(it->second.resource));
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    return dropped;
  }

  std::map<std::string, Entry> entries_;
};

// True when another thread can take the lock now, i.e. nobody holds it.
bool IsFree(CriticalSection& lock) {
  bool free = false;
  std::thread([&] {
    free = lock.try_lock();
    if (free) lock.unlock();
  }).join();
  return free;
}

TEST(CacheRegistryTest, PurgeAllCachesDropsOnlyWhatNobodyHolds) {
  TestCache cache;
  auto held = cache.Get("held.png");
  cache.Get("dropped.png");
  const uint32_t before = GetTickCount();
  PurgeAllCaches();
  EXPECT_TRUE(cache.Holds("held.png"));
  EXPECT_FALSE(cache.Holds("dropped.png"));
  EXPECT_GE(static_cast<int32_t>(cache.ExpiryOf("held.png") - before), 45000);
}

// Releasing a resource may take other locks (a texture takes the graphics lock, which a loading
// thread holds while it asks the cache): what a purge drops is released once the cache is unlocked.
TEST(CacheRegistryTest, DroppedResourcesAreReleasedOutsideTheCacheLock) {
  TestCache cache;
  bool released = false, unlocked = false;
  cache.Put("texture.png", std::shared_ptr<std::string>(new std::string, [&](std::string* gone) {
              released = true;
              unlocked = IsFree(cache.lock());
              delete gone;
            }));
  PurgeAllCaches();
  EXPECT_FALSE(cache.Holds("texture.png"));
  EXPECT_TRUE(released);
  EXPECT_TRUE(unlocked);
}

TEST(CacheRegistryTest, CachesRegisterOnceForTheirLifetime) {
  const size_t base = orvane::RegisteredCacheCount();
  {
    TestCache first;
    auto second = std::make_unique<TestCache>();
    EXPECT_EQ(orvane::RegisteredCacheCount(), base + 2);
    orvane::RegisterCache(&first);
    EXPECT_EQ(orvane::RegisteredCacheCount(), base + 2);
    second.reset();
    EXPECT_EQ(orvane::RegisteredCacheCount(), base + 1);
    // A cache taken out early is not removed twice.
    orvane::UnregisterCache(&first);
    EXPECT_EQ(orvane::RegisteredCacheCount(), base);
  }
  EXPECT_EQ(orvane::RegisteredCacheCount(), base);
}

TEST(CacheRegistryTest, PurgeThreadStopsInTheMiddleOfItsWait) {
  StartCacheRegistry();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  StopCacheRegistry();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // It can be started and stopped again.
  StartCacheRegistry();
  StopCacheRegistry();
  StopCacheRegistry();
}

TEST(MemoryPoolTest, TrimKeepsBucketsAsTheyAreAndDisableTurnsThemOff) {
  bool enabled[kMemoryPoolBuckets];
  for (int i = 0; i < kMemoryPoolBuckets; ++i) enabled[i] = IsMemoryPoolBucketEnabled(i);
  TrimMemoryPool();
  for (int i = 0; i < kMemoryPoolBuckets; ++i) ASSERT_EQ(IsMemoryPoolBucketEnabled(i), enabled[i]);
  DisableMemoryPool();
  TrimMemoryPool();
  for (int i = 0; i < kMemoryPoolBuckets; ++i) ASSERT_FALSE(IsMemoryPoolBucketEnabled(i));
  EXPECT_FALSE(IsMemoryPoolBucketEnabled(kMemoryPoolBuckets));
}

}  // namespace
