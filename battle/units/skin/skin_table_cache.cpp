// The races' skin tables and reading them from the data folder.
#include "battle/units/skin/skin_table_cache.h"

#include <map>
#include <memory>
#include <string_view>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"

namespace orvane::battle {

namespace {

// Skins keep raw pointers to these tables; adding another race does not move them.
std::map<int32_t, std::unique_ptr<skin_table_t>>& tables() {
  static std::map<int32_t, std::unique_ptr<skin_table_t>> map;
  return map;
}

// The name after the last folder separator.
std::string_view file_part(std::string_view name) {
  const size_t slash = name.find_last_of("\\/");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// True when the file was there (and was read).
bool read_table_file(skin_table_t& table, const std::string& table_name) {
  const char* path = BuildPath(PathKey::kData, table_name.c_str());
  if (path == nullptr) return false;
  uint32_t size = 0;
  const FileBlock bytes = ReadWholeFile(0, path, &size);
  if (!bytes) return false;
  parse_skin_table(table_name, bytes.get(), size, table);
  return true;
}

}  // namespace

skin_table_t& skin_table_for(int32_t race) {
  std::unique_ptr<skin_table_t>& table = tables()[race];
  if (!table) table = std::make_unique<skin_table_t>();
  return *table;
}

// Frees the tables that living skins point to, so no skin may use its table after this.
void reset_skin_tables() { tables().clear(); }

void load_skin_table(skin_table_t& table, const std::string& skin_name) {
  if (!table.needs_loading) return;
  // Cleared before the read, so a file that throws is not tried again: the table keeps the records
  // read up to the bad one.
  table.needs_loading = false;
  if (IsRelativeDataName(skin_name)) {
    // Folders are left out, so the skin name "boss/dragon" reads "btlSkindragon"; when that file
    // is absent, control falls through to the default.
    if (read_table_file(table, "btlSkin" + std::string(file_part(skin_name)))) return;
  } else {
    LogPrintf("error: skin name refused. \"%s\"", skin_name.c_str());
  }
  read_table_file(table, "btlSkin_Default");
}

}  // namespace orvane::battle
