// The block pool: 129 size classes, each with its own lock and a stack of up to 256 cached free
// blocks, which can be trimmed or disabled.
#pragma once

inline constexpr int kMemoryPoolBuckets = 129;

// Frees every cached block of each enabled bucket; the buckets stay enabled.
void TrimMemoryPool();
// Disables every bucket and frees its cached blocks.
void DisableMemoryPool();
bool IsMemoryPoolBucketEnabled(int bucket);
