// `PackInflater`: one libdeflate decompressor, kept for the pack's whole life.
#include "core/pack_inflater.h"

#include <libdeflate.h>

PackInflater::PackInflater() : decompressor_(libdeflate_alloc_decompressor()) {}

PackInflater::~PackInflater() { libdeflate_free_decompressor(decompressor_); }

bool PackInflater::InflateExact(const void* packed, size_t packedSize, void* out, size_t size) {
  // Without a count to return, libdeflate insists on the exact size: short or long is an error.
  return decompressor_ != nullptr &&
         libdeflate_deflate_decompress(decompressor_, packed, packedSize, out, size, nullptr) ==
             LIBDEFLATE_SUCCESS;
}
