// A heap block of bytes handed to its caller, who owns it: whole files, "ZF" blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

using FileBlock = std::unique_ptr<unsigned char[]>;

// An uninitialised block of n bytes, or null when memory runs out.
inline FileBlock AllocateBlock(size_t n) {
  return FileBlock(new (std::nothrow) unsigned char[n ? n : 1]);
}
