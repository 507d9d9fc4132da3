// The code-name files of the input-config pages.
#include "modes/code_names.h"

#include <cstring>

#include "core/path_table.h"
#include "core/whole_file.h"

namespace orvane::usual {

std::vector<std::string> parse_code_names(const unsigned char* bytes, size_t size) {
  std::vector<std::string> names;
  if (bytes == nullptr) return names;
  const size_t count = size / kCodeNameField;
  names.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Read within the field: a name that fills it has no terminator of its own.
    const char* field = reinterpret_cast<const char*>(bytes) + i * kCodeNameField;
    names.emplace_back(field, strnlen(field, kCodeNameField));
  }
  return names;
}

std::vector<std::string> read_code_names(const char* page_name) {
  const char* path = BuildPath(PathKey::kData, ("btlCfg" + std::string(page_name)).c_str());
  uint32_t size = 0;
  const FileBlock file = path != nullptr ? ReadWholeFile(0, path, &size) : nullptr;
  return file ? parse_code_names(file.get(), size) : std::vector<std::string>();
}

}  // namespace orvane::usual
