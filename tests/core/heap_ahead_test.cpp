// Heap pages mapped ahead: the mapping stops when told, and a large block taken afterwards finds its
// pages already mapped (glibc's allocator only: the sanitizers bring their own).
#include "core/heap_ahead.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

// The sanitizers' runtimes are defined only in programs that link them. The test build compiles
// this file without the checks but links their runtime, so the program is asked, not the compiler.
extern "C" void __asan_init() __attribute__((weak));
extern "C" void __tsan_init() __attribute__((weak));

namespace {

bool GlibcHeap() { return __asan_init == nullptr && __tsan_init == nullptr; }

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
  if (!GlibcHeap())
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
