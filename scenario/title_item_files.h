// The title menu's two item files: layout records (252 bytes: the pictures, grid, gallery and page
// filters and pick values of a run of items) and motion records (48 bytes: one tween of an item).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kTitleLayoutRecordSize = 252;
inline constexpr size_t kTitleMotionRecordSize = 48;
inline constexpr int32_t kTitleStateCount = 3;  // normal, hover, pressed
// The most cells, and so items, one layout record makes: more than a title screen can show apart.
inline constexpr int32_t kMostTitleCells = 1024;

struct TitleLayoutRecord {
  int32_t id = 0;                                      // the key of the item's motion records
  std::array<std::string, kTitleStateCount> pictures;  // "*": none
  int32_t layer = 0;                                   // 0 .. 15
  int32_t style = 0;  // 1 drop shadow, 2 glow when hovered or pressed, 4 dimmed when normal
  int32_t columns = 0, rows = 0;
  int32_t mostCells = 0;  // the most grid cells visited
  int32_t order = 0;      // 1 row by row, 2 column by column, 3 diagonal, other: the first cell
  int32_t width = 0, height = 0;
  int32_t columnStep = 0, rowStep = 0;
  int32_t x = 0, y = 0;
  std::array<std::array<int32_t, 2>, kTitleStateCount> source{};  // x, y in each state's picture
  std::string script;                                             // "*": "title"
  std::string label;                                              // "*": none
  int32_t pick = -1;  // also the first gallery entry of gallery records; -1 not pickable
  int32_t rightPick = -1;
  int32_t galleryFilter = -1;  // -1 not a gallery record, 1 locked entries, 2 unlocked ones
  int32_t pageFilter = 0;      // 0 every page, n only page n, -n every page but n
};

enum TitleMotionKind : int32_t {
  kTitleMove = 1,
  kTitleScale = 2,
  kTitleTurn = 3,
  kTitleColour = 4,
  kTitleNoMotion = 5,
};

struct TitleMotionRecord {
  int32_t id = 0;
  int32_t stateMask = 0;                     // bit 0 normal or hovered, bit 1 pressed
  float start = 0, duration = 0, clock = 0;  // seconds; a duration of 0 is finished
  int32_t kind = 0;
  int32_t curve = 0;  // 0 .. 22, checked when read
  int32_t reverse = 0;
  std::array<float, 4> parameters{};
};

// Every whole record of the block; a tail shorter than a record is left and logged under the file
// name. Texts end at their zero or their field's end.
std::vector<TitleLayoutRecord> ReadTitleLayoutRecords(const uint8_t* data, size_t size,
                                                      const char* fileName);
// As above; records whose curve index the table lacks are left out and logged.
std::vector<TitleMotionRecord> ReadTitleMotionRecords(const uint8_t* data, size_t size,
                                                      const char* fileName);
