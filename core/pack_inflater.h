// Whole raw deflate streams of a known unpacked size decoded in one call: several times faster
// than a zlib stream, so whole-file reads from the packs use it.
#pragma once

#include <cstddef>

struct libdeflate_decompressor;

class PackInflater {
 public:
  PackInflater();
  ~PackInflater();
  PackInflater(const PackInflater&) = delete;
  PackInflater& operator=(const PackInflater&) = delete;

  // True when the stream decodes without error to exactly `size` bytes, neither fewer nor more.
  bool InflateExact(const void* packed, size_t packedSize, void* out, size_t size);

 private:
  libdeflate_decompressor* decompressor_;
};
