// Fuzzes a field's side document as it is read, without building a field: any bytes as
// "btlMap_walked", read by the game's document loader and held while a small walk mesh takes its
// "crc" and "offset", and while every row of its "enter" and "keepout" lists gives its cell
// numbers. A walk mesh that reads has a finite box, and every cell number lies within the band a
// grid can be asked about. Building fields from the document, whose grids may take a million
// cells, is fuzz_field_build's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "battle/field/collision.h"
#include "battle/field/side_document.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/value.h"
#include "tests/fuzz/finite.h"
#include "tests/fuzz/game_file.h"
#include "tests/fuzz/square_way_file.h"

namespace {

using orvane::j2b::value_t;

constexpr int32_t kCellBand = 1 << 30;

void read_walk_mesh(const value_t& document) {
  orvane::field::collision_t walk_mesh;
  try {
    walk_mesh.load_image("mesh\\map\\walked\\walkedway.x",
                         reinterpret_cast<const unsigned char*>(fuzz::kSquareWayFile),
                         sizeof fuzz::kSquareWayFile - 1, document);
  } catch (const std::domain_error&) {
    return;
  }
  fuzz::require_finite(walk_mesh.box_min, "walk mesh box");
  fuzz::require_finite(walk_mesh.box_max, "walk mesh box");
}

void read_cells(const value_t& document, const char* key) {
  const orvane::j2b::array_t* rows = document.find_array(key);
  if (rows == nullptr) return;
  for (const value_t& row : *rows) {
    const orvane::j2b::array_t* entries = row.get_array();
    if (entries == nullptr) continue;
    for (const value_t& entry : *entries) {
      const auto cell = orvane::field::side_cell_number(entry);
      if (cell && (*cell < -kCellBand || *cell > kCellBand)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready =
      (SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis"), true);
  (void)ready;
  LogEnabled = 0;
  if (!fuzz::write_game_file(PathKey::kProgramFile, "data\\btlMap_walked.dat", data, size))
    std::abort();
  const value_t document = orvane::j2b::load_document(BuildPath(PathKey::kData, "btlMap_walked"));
  read_walk_mesh(document);
  read_cells(document, "enter");
  read_cells(document, "keepout");
  return 0;
}
