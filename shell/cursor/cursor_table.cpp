// Reads the cursor table's records field by field from their little-endian bytes.
#include "shell/cursor/cursor_table.h"

#include <algorithm>
#include <cstring>

#include "core/held_number.h"

namespace {

// No cursor is wider or taller than the canvas, and no animation runs longer: so held, the image
// rectangles of every shape and frame stay within 32 bits.
constexpr double kMostCellPixels = 1024;
constexpr double kMostFrames = 1024;
constexpr const char* kTableFile = "mainCursor.dat";

int32_t Held(int32_t value, double most, const char* field) {
  return static_cast<int32_t>(orvane::usual::held_number(value, {0, most, 0}, kTableFile, field));
}

int32_t ReadInt(const uint8_t* at) {
  const uint32_t value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
  return static_cast<int32_t>(value);
}

// A zero-terminated text field; one that fills its field ends there.
std::string ReadText(const uint8_t* at, size_t field) {
  const void* end = std::memchr(at, 0, field);
  const size_t length =
      end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - at) : field;
  return std::string(reinterpret_cast<const char*>(at), length);
}

CursorRecord ReadRecord(const uint8_t* at) {
  CursorRecord record;
  record.name = ReadText(at, 64);
  record.image = ReadText(at + 64, 32);
  record.cellWidth = Held(ReadInt(at + 96), kMostCellPixels, "cell width");
  record.cellHeight = Held(ReadInt(at + 100), kMostCellPixels, "cell height");
  // A hotspot lies in its cell, as the device takes it: so held, the software cursor's offset from
  // the pointer is the hardware cursor's, and no subtraction from the pointer can overflow.
  const double rightmost = std::max(record.cellWidth - 1, 0);
  const double bottom = std::max(record.cellHeight - 1, 0);
  for (int shape = 0; shape < kCursorShapes; ++shape) {
    record.hotspots[shape].x = Held(ReadInt(at + 104 + shape * 8), rightmost, "hotspot x");
    record.hotspots[shape].y = Held(ReadInt(at + 108 + shape * 8), bottom, "hotspot y");
    record.animations[shape].frames = Held(ReadInt(at + 168 + shape * 8), kMostFrames, "frames");
    record.animations[shape].frameMilliseconds =
        static_cast<uint32_t>(ReadInt(at + 172 + shape * 8));
  }
  return record;
}

}  // namespace

std::vector<CursorRecord> ParseCursorTable(const uint8_t* data, size_t size) {
  std::vector<CursorRecord> records;
  if (data == nullptr) return records;
  records.reserve(size / kCursorRecordSize);
  for (size_t offset = 0; offset + kCursorRecordSize <= size; offset += kCursorRecordSize) {
    records.push_back(ReadRecord(data + offset));
  }
  return records;
}
