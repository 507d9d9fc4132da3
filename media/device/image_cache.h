// `ImageCache`: the bytes of image files for texture loads; while enabled, pictures are decoded once,
// kept as BMP files in memory up to a budget and evicted least recently used first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/file_block.h"

// While non-zero, `ImageCache::Get` goes through the cache. 0 at start.
extern uint8_t ImageCacheEnabled;

// The bytes of one image, valid while the lease lives: a cached BMP (shared with the cache, so an
// eviction never pulls it from under its holder) or the file's own bytes.
struct ImageLease {
  std::shared_ptr<const std::vector<uint8_t>> cached;  // the cache memory, or null
  uint32_t size = 0;
  const uint8_t* bytes = nullptr;  // null when the file could not be read
  FileBlock file;                  // the file bytes to free, or null
};

class ImageCache {
 public:
  // With the budget of this machine, or the given one (tests).
  ImageCache();
  explicit ImageCache(uint32_t budget);

  // The file's bytes: read whole while `ImageCacheEnabled` is 0, else through `Lookup`.
  ImageLease Get(const char* path);
  // A cached BMP of the picture (decoded and cached on a miss); the file's own bytes when it does
  // not decode; no bytes when it cannot be read.
  ImageLease Lookup(const char* path);
  // The picture decoded and written again as a BMP file; null when it does not decode.
  std::shared_ptr<const std::vector<uint8_t>> DecodeToBmp(const uint8_t* bytes, uint32_t size);
  // The decoder's state: 0 not tried, 1 ready, -1 failed for good.
  bool CreateFactory();
  void ReleaseFactory();
  int32_t FactoryState() const { return factoryState_; }
  // Drops every entry.
  void Clear();

  // An eighth of the physical memory, between 128 and 256 MB.
  static uint32_t ComputeBudget(uint64_t physicalMemoryBytes);

  uint32_t Budget() const { return budget_; }
  uint32_t UsedBytes() const { return used_; }
  size_t EntryCount() const { return entries_.size(); }
  bool Contains(const char* path) const;

 private:
  struct Entry {
    std::shared_ptr<const std::vector<uint8_t>> bmp;
    double lastUse = 0;
    uint64_t order = 0;  // insertion order: the first of equal stamps goes first
  };
  static std::string KeyOf(const char* path);
  void EvictOldest();

  uint32_t used_ = 0;
  uint32_t budget_ = 0;
  int32_t factoryState_ = 0;
  uint64_t nextOrder_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

// The process-wide cache.
ImageCache& TheImageCache();
