// The counting replacements of the global operator new and delete. They live in a file of their
// own: inlined into a caller, the free() behind delete would meet the caller's operator new, which
// the compiler rightly takes for a mismatched pair.
#include "bench/heap_count.h"

#include <cstdlib>
#include <new>

namespace {

size_t g_newCount = 0;

}  // namespace

size_t OperatorNewCount() { return g_newCount; }

void* operator new(size_t n) {
  ++g_newCount;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
