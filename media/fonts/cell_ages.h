// The ages of a font's glyph cells, which choose the cell a new glyph is rendered into: the first
// free cell, else the one rendered longest ago. A cell taken has age 32766 and every later taking
// lowers each non-zero age by one, so a cell left alone for 32766 takings is free again. Each cell
// keeps only the number of the taking that gave it its glyph, so taking a cell costs no pass over
// all the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <utility>
#include <vector>

class CellAges {
 public:
  static constexpr uint32_t kNewAge = 32766;

  explicit CellAges(size_t cells = 0);
  // Ages every cell by one taking and returns the cell taken, now of age kNewAge. There must be at
  // least one cell.
  size_t Take();
  // The cell holds no glyph any more: age 0.
  void Free(size_t cell);
  // The cell's age as of the last taking.
  uint32_t Age(size_t cell) const;

 private:
  void FreeExpired();

  uint64_t takings_ = 0;
  std::vector<uint64_t> takenAt_;  // per cell, the taking that gave it its glyph; 0 when free
  size_t neverTaken_ = 0;          // the first cell never taken; every cell after it is free too
  std::set<size_t> free_;          // cells before neverTaken_ freed since
  std::deque<std::pair<uint64_t, size_t>> byAge_;  // taken cells, oldest first; stale ones skipped
};
