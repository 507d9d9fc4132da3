// The block pool's buckets and their trimming and disabling.
#include "core/memory_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>

#include "platform/win32/sync.h"

namespace {

constexpr int kBlocksPerBucket = 256;

struct Bucket {
  bool enabled = true;
  CriticalSection lock;
  std::array<void*, kBlocksPerBucket> blocks{};
  // Only the first `count` slots of `blocks` hold blocks to free; whatever lies beyond is stale.
  int count = 0;

  // Resetting `count` is what retires the freed pointers, so a second call frees nothing. Trimming
  // and disabling call this with the bucket's lock held.
  void FreeBlocks() {
    for (int i = 0; i < count; ++i) std::free(blocks[i]);
    count = 0;
  }
  ~Bucket() { FreeBlocks(); }
};

// Built on the first call, so it can be used even during static initialization.
std::array<Bucket, kMemoryPoolBuckets>& Buckets() {
  static std::array<Bucket, kMemoryPoolBuckets> buckets;
  return buckets;
}

}  // namespace

void TrimMemoryPool() {
  for (Bucket& bucket : Buckets()) {
    if (!bucket.enabled) continue;
    std::lock_guard<CriticalSection> guard(bucket.lock);
    bucket.FreeBlocks();
  }
}

void DisableMemoryPool() {
  for (Bucket& bucket : Buckets()) {
    std::lock_guard<CriticalSection> guard(bucket.lock);
    // Changed under the same lock hold that empties the bucket.
    bucket.enabled = false;
    bucket.FreeBlocks();
  }
}

bool IsMemoryPoolBucketEnabled(int bucket) {
  // Valid indexes are 0 to 128; others read as disabled.
  if (bucket < 0 || bucket >= kMemoryPoolBuckets) return false;
  Bucket& b = Buckets()[bucket];
  std::lock_guard<CriticalSection> guard(b.lock);
  return b.enabled;
}
