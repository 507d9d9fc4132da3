// `orvane::caches_t`: a registered cache from key to shared engine resource with a 45-second expiry,
// and the process-wide cache of decoded file textures.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/cache_registry.h"
#include "platform/win32/time.h"

namespace orvane {

// `Key` brings its own `hash()` and `==`.
template <typename Key, typename Resource>
class caches_t : public base_caches_t {
 public:
  static constexpr uint32_t keep_ms = 45000;

  caches_t() : entries_(8) {
    entries_.max_load_factor(1.0f);
    enabled_ = true;
  }
  ~caches_t() override {
    entries_t left;  // released after the lock, as every resource leaving the cache is
    std::lock_guard<CriticalSection> hold(lock());
    enabled_ = false;
    left.swap(entries_);
  }

  // A hit is kept for 45 more seconds. True when the entry exists and holds a resource.
  bool find(const Key& key, std::shared_ptr<Resource>& out) {
    const std::shared_ptr<Resource> previous = std::move(out);  // let go after the lock
    std::lock_guard<CriticalSection> hold(lock());
    auto entry = entries_.find(key);
    if (entry == entries_.end()) return false;
    entry->second.expiry = GetTickCount() + keep_ms;
    out = entry->second.resource;
    return out != nullptr;
  }

  void insert(const Key& key, const std::shared_ptr<Resource>& resource) {
    std::shared_ptr<Resource> replaced;  // let go after the lock
    std::lock_guard<CriticalSection> hold(lock());
    if (!enabled_) return;
    entry_t& entry = entries_[key];
    replaced = std::exchange(entry.resource, resource);
    entry.expiry = GetTickCount() + keep_ms;
  }

  // Called under the cache lock by the registry.
  dropped_entries_t Purge(uint32_t now, uint32_t keep_until) override {
    return drop_if(keep_until, [now](const entry_t& entry) {
      return static_cast<int32_t>(entry.expiry - now) < 0;
    });
  }

  dropped_entries_t PurgeUnused(uint32_t keep_until) override {
    return drop_if(keep_until, [](const entry_t&) { return true; });
  }

  // Drops every entry nobody holds, from any thread; the resources go once the lock is let go.
  void release_unused() {
    dropped_entries_t dropped;
    std::lock_guard<CriticalSection> hold(lock());
    dropped = PurgeUnused(0);
  }

  size_t size() {
    std::lock_guard<CriticalSection> hold(lock());
    return entries_.size();
  }

 private:
  struct entry_t {
    std::shared_ptr<Resource> resource;
    uint32_t expiry = 0;
  };
  struct hash_t {
    size_t operator()(const Key& key) const { return key.hash(); }
  };

  using entries_t = std::unordered_map<Key, entry_t, hash_t>;

  // Entries in use elsewhere get the expiry keep_until; the others for which expired() holds leave
  // the cache and are handed back.
  template <typename Expired>
  dropped_entries_t drop_if(uint32_t keep_until, Expired expired) {
    dropped_entries_t dropped;
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      if (entry->second.resource.use_count() > 1) {
        entry->second.expiry = keep_until;
        ++entry;
      } else if (expired(entry->second)) {
        dropped.push_back(std::move(entry->second.resource));
        entry = entries_.erase(entry);
      } else {
        ++entry;
      }
    }
    return dropped;
  }

  entries_t entries_;
  bool enabled_ = false;
};

}  // namespace orvane
