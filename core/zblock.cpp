// "ZF" blocks: a 12-byte header and one raw deflate stream, made and unpacked in one call each.
#include "core/zblock.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace {

constexpr uint16_t kZfMagic = 0x465A;
constexpr uint16_t kZfVersion = 1;
// Deflate never expands more than 1032 times, so a larger unpacked size is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;

void PutU16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetU32(const unsigned char* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

FileBlock Refuse(uint32_t* size) {
  if (size) *size = 0;
  return nullptr;
}

}  // namespace

bool IsZfBlock(const void* block, uint32_t blockLength) {
  if (!block || blockLength < kZfHeaderSize) return false;
  const auto* bytes = static_cast<const unsigned char*>(block);
  return (bytes[0] | (bytes[1] << 8)) == kZfMagic && (bytes[2] | (bytes[3] << 8)) == kZfVersion;
}

FileBlock DeflateBlock(int level, const void* data, uint32_t size, uint32_t* total) {
  // The capacity exceeds deflate's worst-case growth, so one finishing call completes the stream.
  const uint64_t capacity = static_cast<uint64_t>((static_cast<double>(size) + 12) * 1.001);
  if (capacity + kZfHeaderSize > std::numeric_limits<uInt>::max()) return nullptr;
  FileBlock block = AllocateBlock(capacity + kZfHeaderSize);
  if (!block) return nullptr;
  PutU16(block.get(), kZfMagic);
  PutU16(block.get() + 2, kZfVersion);
  PutU32(block.get() + 4, size);

  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
  z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
  z.avail_in = size;
  z.next_out = block.get() + kZfHeaderSize;
  z.avail_out = static_cast<uInt>(capacity);
  const int code = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  // Anything short of the stream's end would store a cut-off stream.
  if (code != Z_STREAM_END) return nullptr;

  const uint32_t packed = static_cast<uint32_t>(capacity - z.avail_out);
  PutU32(block.get() + 8, packed);
  if (total) *total = packed + kZfHeaderSize;
  return block;
}

FileBlock InflateBlock(const void* block, uint32_t blockLength, uint32_t* size) {
  // The block's length decides, not the sizes it claims.
  if (!block || blockLength < kZfHeaderSize) return Refuse(size);
  const auto* bytes = static_cast<const unsigned char*>(block);
  const uint32_t unpacked = GetU32(bytes + 4);
  const uint32_t packed = GetU32(bytes + 8);
  if (packed > blockLength - kZfHeaderSize) return Refuse(size);
  if (unpacked > kMaxDeflateRatio * packed) return Refuse(size);

  FileBlock buffer = AllocateBlock(unpacked);
  if (!buffer) return nullptr;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return nullptr;
  z.next_in = const_cast<Bytef*>(bytes + kZfHeaderSize);
  z.avail_in = packed;
  z.next_out = buffer.get();
  z.avail_out = unpacked;
  const int code = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  if (code < 0) return Refuse(size);
  if (size) *size = unpacked - z.avail_out;
  return buffer;
}
