// "ZF" blocks: a 12-byte header (magic, version, unpacked and packed sizes) and one raw deflate
// stream; saves and the stored account keep their bodies in them.
#pragma once

#include <cstdint>

#include "core/file_block.h"

inline constexpr uint32_t kZfHeaderSize = 12;

// Whether the bytes begin with a block header: the magic "ZF" and version 1. Unpacking does not ask;
// a reader that must tell a block from other bytes does.
bool IsZfBlock(const void* block, uint32_t blockLength);

// Compresses the bytes into a new block; `total` (may be null) receives packed size + 12.
FileBlock DeflateBlock(int level, const void* data, uint32_t size, uint32_t* total);

// Decompresses a block of `blockLength` bytes; `size` (may be null) receives the bytes produced,
// 0 on a refused or corrupt block.
FileBlock InflateBlock(const void* block, uint32_t blockLength, uint32_t* size);
