// "ZF" blocks: a 12-byte header (magic, version, unpacked and packed sizes) and one raw deflate
// stream; saves and the stored account keep their bodies in them.
#pragma once

#include <cstdint>

#include "core/file_block.h"

inline constexpr uint32_t kZfHeaderSize = 12;

// Compresses the bytes into a new block; `total` (may be null) receives packed size + 12.
FileBlock DeflateBlock(int level, const void* data, uint32_t size, uint32_t* total);

// Decompresses a block of `blockLength` bytes; `size` (may be null) receives the bytes produced,
// 0 on a refused or corrupt block.
FileBlock InflateBlock(const void* block, uint32_t blockLength, uint32_t* size);
