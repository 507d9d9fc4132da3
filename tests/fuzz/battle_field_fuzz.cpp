// Fuzzes a battle field's sections: any value-document bytes become the side document of a small
// field (its own members as they are, its grid range fixed), which builds or is refused with the
// construction failure; a built field's exits, all hidden, and its boxes give candidate cells and
// exclusion circles on the grid only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "battle/mode/battle_field.h"
#include "battle/mode/field_exclusions.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/value.h"
#include "platform/fs/paths.h"

namespace {

using orvane::j2b::value_t;

value_t SmallRange() {
  orvane::j2b::array_t numbers(4);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i].set_number(i < 2 ? 0 : 25);
  value_t range;
  range.take_array(numbers);
  return range;
}

void WriteSideDocument(const value_t& document) {
  const auto bytes = orvane::j2b::write_document(document);
  const std::filesystem::path path =
      platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "data\\btlMap_fuzz.dat"));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  static const bool roots =
      (SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis"), true);
  (void)roots;
  value_t document = orvane::j2b::parse_document(data, size);
  if (document.get_object() == nullptr) return 0;
  // The grid is the field's own concern; a small one keeps each run short.
  value_t range = SmallRange();
  document.set_member("range", range);
  document.get_object()->erase("crc");
  WriteSideDocument(document);
  std::shared_ptr<orvane::battle::field_t> field;
  try {
    field = orvane::battle::field_t::create(nullptr, nullptr, nullptr, 1, "fuzz", {}, false);
  } catch (const std::domain_error&) {
    return 0;
  }
  for (const auto& [exit, rect] : field->exits) field->hidden_links.push_back({exit, 0, 0});
  for (const auto& [number, entrance] : field->entrances)
    field->hidden_warps.push_back({entrance.cell, 0, {0, 0}, 0});
  const auto exclusions = orvane::battle::field_exclusions(*field);
  const auto& grid = *field->grid();
  for (const auto& circle : exclusions.circles) {
    const bool on_grid = circle.cell.x >= 0 && circle.cell.x < grid.width && circle.cell.y >= 0 &&
                         circle.cell.y < grid.depth;
    // Only warps, taken as they are, may lie off the grid.
    if (!on_grid && circle.radius != 2.0f) std::abort();
  }
  return 0;
}
