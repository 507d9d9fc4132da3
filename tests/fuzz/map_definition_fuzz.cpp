// Fuzzes the map definition reader: any text is either refused, leaving the definition as it
// was, or read into a grid whose cells match its size, every unit within 0..99 with at most eight
// values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "guild/map_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  pellix::MapDefinition definition;
  definition.title = "before";
  const bool read =
      pellix::ParseMapDefinition(definition, reinterpret_cast<const char*>(data), size, "fuzz");
  if (!read) {
    if (definition.title != "before" || !definition.cells.empty()) std::abort();
    return 0;
  }
  if (definition.width <= 0 || definition.height <= 0 ||
      definition.cells.size() != static_cast<size_t>(definition.width) * definition.height)
    std::abort();
  for (const auto& [number, unit] : definition.units) {
    if (number < 0 || number > 99 || unit.values.size() > pellix::kUnitValues) std::abort();
  }
  return 0;
}
