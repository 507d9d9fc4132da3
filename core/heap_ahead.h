// Heap pages mapped ahead of the first frame. The first frame's textures, back buffer and the GL
// driver's own blocks are fresh memory of a few megabytes each, and faulting its pages in one by
// one costs that frame milliseconds, while the main thread has nothing to do as it waits for the
// driver to load. So large blocks are taken from the heap, freed heap is kept, and the main thread
// maps the pages in that wait.
#pragma once

#include <cstddef>
#include <functional>

// Blocks up to 32 MB come from the heap, not from mappings of their own, and up to 64 MB of freed
// heap stays mapped: the figures glibc settles on by itself once blocks that large were freed. Set
// at the program's start, before its threads.
void KeepLargeBlocksInHeap();

// Maps up to `bytes` of heap pages for the calling thread's next blocks, until `enough` answers
// true; asked every 64 KB.
void MapHeapAhead(size_t bytes, const std::function<bool()>& enough);
