// Fuzzes a field's side document: any value-document bytes as "btlMap_" of two fields, one with a
// fixed walk mesh and one without, so that "crc", "offset", "range", "enter" and "keepout" reach
// the walk mesh, the grid geometry and the entry grid. The field is built or refused with its
// construction failure; a built grid stays within its bounds with a closed border, and its cell
// size and origin, which place everything on the field, are finite. A grid may take a million
// cells, so this harness is slow; the document's reads alone are fuzz_side_document's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "battle/field/field.h"
#include "core/log.h"
#include "core/path_table.h"
#include "tests/fuzz/finite.h"
#include "tests/fuzz/game_file.h"
#include "tests/fuzz/square_way_file.h"

namespace {

void build(const char* name) {
  try {
    orvane::field::field_t field(nullptr, nullptr, 1, name, nullptr, false);
    const orvane::field::field_grid& g = *field.grid();
    if (g.width < 1 || g.width > orvane::field::field_t::max_grid_cells || g.depth < 1 ||
        g.depth > orvane::field::field_t::max_grid_cells)
      std::abort();
    for (const float value : {g.cell_x, g.cell_z, g.origin_x, g.origin_z})
      fuzz::require_finite(value, "grid geometry");
    const orvane::field::enter_t& grid = *field.entry_grid();
    if (grid.is_open({0, 0}) || grid.is_open({g.width - 1, g.depth - 1})) std::abort();
  } catch (const std::domain_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    fuzz::write_game_file(PathKey::kProgramFile, "mesh\\map\\walked\\walkedway.x",
                          fuzz::kSquareWayFile, sizeof fuzz::kSquareWayFile - 1);
    return true;
  }();
  (void)ready;
  LogEnabled = 0;
  fuzz::write_game_file(PathKey::kProgramFile, "data\\btlMap_walked.dat", data, size);
  fuzz::write_game_file(PathKey::kProgramFile, "data\\btlMap_bare.dat", data, size);
  build("walked");
  build("bare");
  return 0;
}
