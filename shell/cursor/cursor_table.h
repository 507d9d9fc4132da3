// The cursor table "mainCursor.dat": fixed 232-byte records of a cursor set (display name, image,
// cell size, and per shape a hotspot and an animation), with no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kCursorRecordSize = 232;
inline constexpr int kCursorShapes = 8;

struct CursorAnimation {
  int32_t frames = 0;
  uint32_t frameMilliseconds = 0;
};

struct CursorRecord {
  std::string name;   // CP932, at most 63 bytes
  std::string image;  // in the UI image folder; "*..." selects the system cursor
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  struct Hotspot {
    int32_t x = 0, y = 0;
  } hotspots[kCursorShapes];
  CursorAnimation animations[kCursorShapes];

  bool HasImage() const { return !image.empty() && image[0] != '*'; }
};

// Every whole record of the bytes (a trailing part record is ignored). Name fields without their
// terminating zero end at the field's end.
std::vector<CursorRecord> ParseCursorTable(const uint8_t* data, size_t size);
