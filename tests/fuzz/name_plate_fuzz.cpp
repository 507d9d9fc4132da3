// Fuzzes the name-plate reader and formatter: any bytes give whole records with bounded fields
// and a usable format, and formatting a name never gives more than the format and the name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/log.h"
#include "scenario/name_plate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  const std::span<const uint8_t> bytes(data, size);
  const std::vector<NamePlate> plates = ParseNamePlates(bytes);
  const size_t records = size / kNamePlateRecordSize;
  if (plates.size() != (records == 0 ? 1 : records)) std::abort();
  const std::string name(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
  for (const NamePlate& plate : plates) {
    if (plate.name.size() > 32 || plate.format.size() > 32) std::abort();
    const std::string text = FormatNamePlate(plate.format, name);
    if (text.size() > plate.format.size() + name.size()) std::abort();
    if (FormatNamePlate(plate.format, "").find("%s") != std::string::npos &&
        plate.format.find("%%") == std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
