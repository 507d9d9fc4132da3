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
  bool Holds(const std::string& name) { return entries_.count(name) != 0; }
  uint32_t ExpiryOf(const std::string& name) { return entries_.at(name).expiry; }

  void Purge(uint32_t now, uint32_t keep_until) override {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.resource.use_count() > 1) {
        it->second.expiry = keep_until;
        ++it;
      } else if (static_cast<int32_t>(it->second.expiry - now) < 0) {
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void PurgeUnused(uint32_t keep_until) override {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.resource.use_count() > 1) {
        it->second.expiry = keep_until;
        ++it;
      } else {
        it = entries_.erase(it);
      }
    }
  }

 private:
  std::map<std::string, Entry> entries_;
};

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
