// Thumbnail check chunks: placed from the BMP's info header, checked before anything is trusted.
#include "saveload/thumbnail_chunk.h"

#include <cstring>

#include "core/crc32.h"
#include "platform/fs/little_endian.h"
#include "platform/text/cp932.h"

namespace {

constexpr uint32_t kChunkMagic = 0x4B435054;  // "TPCK"
constexpr uint32_t kChunkVersion = 1;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kInfoHeaderAt = 14;
constexpr size_t kBitsPerPixelAt = 28;
constexpr size_t kTextAt = 16;
constexpr size_t kTextBytes = 108;
constexpr size_t kStoredTextLimit = 106;
constexpr size_t kCrcAt = 124;

void PutWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The standard CRC-32 (final inversion included) of the chunk's first 124 bytes.
uint32_t ChunkCrc(const uint8_t* chunk) { return ~Crc32(chunk, kCrcAt); }

size_t StoredTextLength(std::string_view text) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsDBCSLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > kStoredTextLimit || end + width > text.size()) break;
    end += width;
  }
  return end;
}

// Where a reader looks for the chunk: after the info header and, for 8 bits or fewer, the palette.
// Nothing when that lies outside the file.
std::optional<size_t> ChunkOffset(const uint8_t* file, size_t size) {
  if (size <= kSmallestBmp) return std::nullopt;
  const uint64_t infoSize = LittleEndianWord(file + kInfoHeaderAt);
  const unsigned bits = file[kBitsPerPixelAt] | file[kBitsPerPixelAt + 1] << 8;
  const uint64_t palette = bits <= 8 ? 4ull << bits : 0;
  const uint64_t at = kInfoHeaderAt + infoSize + palette;
  if (at > size) return std::nullopt;
  return static_cast<size_t>(at);
}

bool ChunkChecks(const uint8_t* chunk, uint32_t expectedSlot) {
  return LittleEndianWord(chunk) == kChunkMagic &&
         LittleEndianWord(chunk + 4) == kThumbnailChunkSize &&
         LittleEndianWord(chunk + 8) == kChunkVersion &&
         LittleEndianWord(chunk + 12) == expectedSlot &&
         LittleEndianWord(chunk + kCrcAt) == ChunkCrc(chunk);
}

// The chunk's offset when it lies wholly before the pixels and the pixels inside the file, and
// checks for the slot.
std::optional<size_t> CheckedChunk(const uint8_t* file, size_t size, uint32_t expectedSlot) {
  const std::optional<size_t> at = ChunkOffset(file, size);
  if (!at) return std::nullopt;
  const uint64_t pixels = LittleEndianWord(file + kPixelOffsetAt);
  if (*at + kThumbnailChunkSize > pixels || pixels > size) return std::nullopt;
  if (!ChunkChecks(file + *at, expectedSlot)) return std::nullopt;
  return at;
}

}  // namespace

std::vector<uint8_t> InsertThumbnailChunk(const uint8_t* bmp, size_t size, uint32_t slot,
                                          std::string_view text) {
  if (bmp == nullptr || size <= kSmallestBmp) return {};
  const uint32_t pixels = LittleEndianWord(bmp + kPixelOffsetAt);
  if (pixels < kSmallestBmp || pixels > size) return {};
  uint8_t chunk[kThumbnailChunkSize] = {};
  PutWord(chunk, kChunkMagic);
  PutWord(chunk + 4, kThumbnailChunkSize);
  PutWord(chunk + 8, kChunkVersion);
  PutWord(chunk + 12, slot);
  std::memcpy(chunk + kTextAt, text.data(), StoredTextLength(text));
  PutWord(chunk + kCrcAt, ChunkCrc(chunk));
  std::vector<uint8_t> file;
  file.reserve(size + kThumbnailChunkSize);
  file.insert(file.end(), bmp, bmp + pixels);
  file.insert(file.end(), chunk, chunk + kThumbnailChunkSize);
  file.insert(file.end(), bmp + pixels, bmp + size);
  PutWord(file.data() + kPixelOffsetAt, pixels + kThumbnailChunkSize);
  return file;
}

std::optional<ThumbnailContents> ExtractThumbnail(const uint8_t* file, size_t size,
                                                  uint32_t expectedSlot) {
  if (file == nullptr) return std::nullopt;
  const std::optional<size_t> at = CheckedChunk(file, size, expectedSlot);
  if (!at) return std::nullopt;
  const char* text = reinterpret_cast<const char*>(file + *at + kTextAt);
  ThumbnailContents contents;
  contents.text.assign(text, strnlen(text, kTextBytes));
  contents.bmp.reserve(size - kThumbnailChunkSize);
  contents.bmp.insert(contents.bmp.end(), file, file + *at);
  contents.bmp.insert(contents.bmp.end(), file + *at + kThumbnailChunkSize, file + size);
  PutWord(contents.bmp.data() + kPixelOffsetAt,
          LittleEndianWord(file + kPixelOffsetAt) - kThumbnailChunkSize);
  return contents;
}

bool RenumberThumbnailChunk(std::vector<uint8_t>& file, uint32_t expectedSlot, uint32_t newSlot) {
  const std::optional<size_t> at = CheckedChunk(file.data(), file.size(), expectedSlot);
  if (!at) return false;
  uint8_t* chunk = file.data() + *at;
  PutWord(chunk + 12, newSlot);
  PutWord(chunk + kCrcAt, ChunkCrc(chunk));
  return true;
}
