// Heap pages mapped ahead: the mapping stops when told, and a large block taken afterwards finds its
// pages already mapped (glibc's allocator only: the sanitizers bring their own).
#include "core/heap_ahead.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kGlibcHeap = false;
#else
constexpr bool kGlibcHeap = true;
#endif

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

}  // namespace

TEST(HeapAheadTest, MappingStopsWhenEnough) {
  int asked = 0;
  MapHeapAhead(4 << 20, [&] { return ++asked == 3; });
  EXPECT_EQ(asked, 3);
}

TEST(HeapAheadTest, ALargeBlockAfterwardsFindsItsPagesMapped) {
  if (!kGlibcHeap)
    GTEST_SKIP() << "the sanitizers' allocator keeps no heap of its own to map ahead";
  KeepLargeBlocksInHeap();
  MapHeapAhead(8 << 20, [] { return false; });
  constexpr size_t kBlock = 4 << 20;
  const long before = MinorFaults();
  auto* block = static_cast<volatile char*>(std::malloc(kBlock));
  ASSERT_NE(block, nullptr);
  for (size_t at = 0; at < kBlock; at += 4096) block[at] = 1;
  const long faults = MinorFaults() - before;
  std::free(const_cast<char*>(block));
  EXPECT_LT(faults, static_cast<long>(kBlock / 4096 / 8));
}
