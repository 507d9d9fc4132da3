// A housing map's definition: its model and title, where its grid lies, its cells (walkable and
// placeable bits, unit numbers) and its units, read from a Shift-JIS definition file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_math.h"

namespace pellix {

inline constexpr uint8_t kCellWalkable = 0x01;
inline constexpr uint8_t kCellPlaceable = 0x02;
inline constexpr int kUnitValues = 8;

struct MapCell {
  uint8_t flags = 0;
  int32_t unit = -1;  // -1: none
};

struct MapUnit {
  int32_t number = 0;  // 0..99; 1..9 are entrances to other maps
  int32_t id = 0;
  int32_t direction = -1;       // -1: none
  std::vector<int32_t> values;  // at most kUnitValues
  uint16_t symbol = 0;          // bit 0 walkable, bit 8 placeable
};

struct MapDefinition {
  std::string fname;
  std::string title;
  D3DXVECTOR3 basePos{0, 0, 0};
  float grid = 0;
  bool rotate = false;
  bool outside = false;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<MapCell> cells;  // row by row
  std::map<int32_t, MapUnit> units;

  bool InGrid(int32_t col, int32_t row) const {
    return col >= 0 && row >= 0 && col < width && row < height;
  }
  // The cell, or null outside the grid.
  const MapCell* CellAt(int32_t col, int32_t row) const {
    return InGrid(col, row) ? &cells[static_cast<size_t>(row) * width + col] : nullptr;
  }
  const MapUnit* FindUnit(int32_t number) const {
    const auto found = units.find(number);
    return found != units.end() ? &found->second : nullptr;
  }
};

// Reads the definition file (under data\ unless the name is absolute) into `definition`; false,
// with the message and the file in the log and `definition` as it was, when it cannot be read or
// its contents are refused.
bool LoadMapDefinition(MapDefinition& definition, const char* file);

// The same over bytes already read; `file` names them in the log.
bool ParseMapDefinition(MapDefinition& definition, const char* bytes, size_t size,
                        const char* file);

}  // namespace pellix
