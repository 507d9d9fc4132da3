// The check chunk of a thumbnail file: 128 bytes ("TPCK", size, version, slot, the page text and
// a CRC-32) inserted into the BMP just before its pixels, so that a thumbnail copied to another
// slot or damaged is not shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint32_t kThumbnailChunkSize = 128;
// A BMP must be longer than its two headers.
inline constexpr size_t kSmallestBmp = 54;

// The BMP with a chunk for the slot and text inserted before its pixels (the pixel offset raised);
// empty when the BMP is too short or its pixel offset lies outside it.
std::vector<uint8_t> InsertThumbnailChunk(const uint8_t* bmp, size_t size, uint32_t slot,
                                          std::string_view text);

struct ThumbnailContents {
  std::string text;          // the chunk's text as stored
  std::vector<uint8_t> bmp;  // the BMP without the chunk
};

// The chunk's text and the BMP without it, when the chunk lies inside the file before the pixels
// and carries the magic, size, version, the expected slot and a matching CRC.
std::optional<ThumbnailContents> ExtractThumbnail(const uint8_t* file, size_t size,
                                                  uint32_t expectedSlot);

// Gives a valid chunk of the expected slot the new slot and a new CRC; false when the file's chunk
// does not check.
bool RenumberThumbnailChunk(std::vector<uint8_t>& file, uint32_t expectedSlot, uint32_t newSlot);
