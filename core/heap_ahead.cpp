#include "core/heap_ahead.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptFreeHeap = 64 << 20;
constexpr size_t kAskEvery = 64 << 10;

}  // namespace

void KeepLargeBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeHeap);
}

void MapHeapAhead(size_t bytes, const std::function<bool()>& enough) {
  auto* block = static_cast<volatile char*>(std::malloc(bytes));
  if (block == nullptr) return;
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t at = 0; at < bytes; at += page) {
    if (at % kAskEvery == 0 && enough()) break;
    block[at] = 0;
  }
  // Freed, the block joins the heap's free top, which stays mapped for the next blocks.
  std::free(const_cast<char*>(block));
}
