// `orvane::caches_t`: a registered cache from key to shared engine resource with a 45-second expiry,
// and the process-wide cache of decoded file textures.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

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
    std::lock_guard<CriticalSection> hold(lock());
    enabled_ = false;
    entries_.clear();
  }

  // A hit is kept for 45 more seconds. True when the entry exists and holds a resource.
  bool find(const Key& key, std::shared_ptr<Resource>& out) {
    std::lock_guard<CriticalSection> hold(lock());
    auto entry = entries_.find(key);
    if (entry == entries_.end()) {
      out.reset();
      return false;
    }
    entry->second.expiry = GetTickCount() + keep_ms;
    out = entry->second.resource;
    return out != nullptr;
  }

  void insert(const Key& key, const std::shared_ptr<Resource>& resource) {
    std::lock_guard<CriticalSection> hold(lock());
    if (!enabled_) return;
    entry_t& entry = entries_[key];
    entry.resource = resource;
    entry.expiry = GetTickCount() + keep_ms;
  }

  // Called under the cache lock by the registry.
  void Purge(uint32_t now, uint32_t keep_until) override {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      if (entry->second.resource.use_count() > 1) {
        entry->second.expiry = keep_until;
        ++entry;
      } else if (static_cast<int32_t>(entry->second.expiry - now) < 0) {
        entry = entries_.erase(entry);
      } else {
        ++entry;
      }
    }
  }

  void PurgeUnused(uint32_t keep_until) override {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      if (entry->second.resource.use_count() > 1) {
        entry->second.expiry = keep_until;
        ++entry;
      } else {
        entry = entries_.erase(entry);
      }
    }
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

  std::unordered_map<Key, entry_t, hash_t> entries_;
  bool enabled_ = false;
};

}  // namespace orvane
