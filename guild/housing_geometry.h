// Where things lie on a housing map's grid: cell centres, the cell of a point, footprints of
// placed fixtures, 4-way facing and direction vectors.
#pragma once

#include <cstdint>

#include "gamedata/item_records.h"
#include "guild/housing_records.h"
#include "guild/map_definition.h"
#include "platform/d3dx/d3dx_math.h"

namespace pellix {

struct Cell {
  int32_t col = 0;
  int32_t row = 0;
  friend bool operator==(Cell a, Cell b) { return a.col == b.col && a.row == b.row; }
};

// A rectangle of cells: its top-left cell and its extent in columns and rows.
struct Footprint {
  int32_t col = 0;
  int32_t row = 0;
  int32_t cols = 0;
  int32_t rows = 0;

  bool Holds(Cell c) const {
    return c.col >= col && c.col < col + cols && c.row >= row && c.row < row + rows;
  }
  bool Overlaps(const Footprint& o) const {
    return col < o.col + o.cols && o.col < col + cols && row < o.row + o.rows && o.row < row + rows;
  }
};

// w cells in x and d in y facing 0 or 4; d in x and w in y facing 2 or 6.
Footprint FootprintAt(const orvane::fixtureinf_t& fixture, Cell cell, int32_t direction);

D3DXVECTOR3 CellCenter(const MapDefinition& definition, Cell cell);
// The middle of the rectangle of cells, at the map's base height.
D3DXVECTOR3 FootprintCentre(const MapDefinition& definition, const Footprint& f);
// Truncated toward zero: a point less than a cell outside the grid maps to column or row 0.
Cell CellOfPoint(const MapDefinition& definition, const D3DXVECTOR3& point);
// The cell one step away in an 8-way direction.
Cell CellToward(Cell cell, int32_t direction);

// 0, 2, 4 or 6 for trunc((degrees + 45) / 90) modulo 4 = 0..3.
int32_t FourWayDirection(float angle);
// (sin(angle) x length, 0, cos(angle) x length); a length of 0 or less is the grid size.
D3DXVECTOR3 DirectionVector(const MapDefinition& definition, float angle, float length);

// The fixture row of an item id, or null.
const orvane::fixtureinf_t* FixtureOf(int32_t fixtureId);

}  // namespace pellix
