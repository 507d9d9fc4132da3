// The staff roll's data file: an array of 265-byte little-endian records, each a command, a value,
// an alignment character and a 256-byte Shift-JIS text (a line, or a picture's name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kStaffRecordSize = 265;
inline constexpr size_t kStaffTextSize = 256;

// Record commands.
inline constexpr uint32_t kStaffStart = 0;         // the scroll begins at this music time
inline constexpr uint32_t kStaffDuration = 1;      // the whole scroll takes this long
inline constexpr uint32_t kStaffFirstText = 10;    // 10..14: a line in font 0..4
inline constexpr uint32_t kStaffFirstScroll = 20;  // 20..22: a scrolling picture
inline constexpr uint32_t kStaffFirstFixed = 23;   // 23..25: a fixed picture
inline constexpr uint32_t kStaffHideFixed = 26;    // hides the fixed picture of that name
inline constexpr uint32_t kStaffSpace = 100;       // blank space
inline constexpr uint32_t kStaffEnd = 101;         // blank space, then the end of the roll
inline constexpr int32_t kStaffFontCount = 5;

struct StaffRecord {
  uint32_t command = 0;
  int32_t value = 0;
  char alignment = 0;  // 'C', 'L' or 'R' for lines
  std::string text;    // up to the first zero byte, at most the field's 256 bytes
};

inline bool IsStaffText(uint32_t command) {
  return command >= kStaffFirstText && command < kStaffFirstText + kStaffFontCount;
}
inline bool IsStaffScrollPicture(uint32_t command) {
  return command >= kStaffFirstScroll && command < kStaffFirstFixed;
}
inline bool IsStaffFixedPicture(uint32_t command) {
  return command >= kStaffFirstFixed && command < kStaffHideFixed;
}

// The records of a file's bytes; none (logged "SSRData load error(size:%lu %lu)") for an empty
// file or a size that is not a multiple of the record.
std::optional<std::vector<StaffRecord>> ReadStaffRecords(const uint8_t* data, size_t size);
