// Reading the guild lists: whole files of exact records, reloaded together in a fixed order.
#include "gamedata/guild_tables.h"

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"

namespace orvane {

// Holds the eight guild lists, empty from the start until a load fills them, and the reload that
// refills them. Loading passes over a list that already has rows, so the reload clears all of them
// before it reads the first file.
guild_list_t<gldobjectinf_t> guild_objects{"gldObject"};
guild_list_t<gldmapinf_t> guild_maps{"gldMap"};
guild_list_t<gldareachangeinf_t> guild_area_changes{"gldAreaChange"};
guild_list_t<fixtureinf_t> guild_fixtures{"gldFixture"};
guild_list_t<gldeffectinf_t> guild_effects{"gldEffect"};
guild_list_t<alchemyinf_t> guild_alchemy{"alchemy"};
guild_list_t<gldharvestinf_t> guild_harvests{"gldHarvest"};
guild_list_t<iteminf_t> guild_items{"item"};

// With 28-byte fixture records, 56 bytes pass as two rows and 60 are refused.
bool holds_whole_records(const char* name, uint32_t size, size_t record_size) {
  if (size % record_size == 0) return true;
  LogPrintf("%s size error.", name);
  return false;
}

FileBlock read_guild_file(const char* name, uint32_t& size) {
  const char* path = BuildPath(PathKey::kData, name);
  return path != nullptr ? ReadWholeFile(0, path, &size) : nullptr;
}

bool reload_guild_tables() {
  const auto each_list = [](auto&& action) {
    return action(guild_objects) && action(guild_maps) && action(guild_area_changes) &&
           action(guild_fixtures) && action(guild_effects) && action(guild_alchemy) &&
           action(guild_harvests) && action(guild_items);
  };
  // Returning true carries the && chain through every list; a list left with rows would keep them
  // and its file would not be read.
  each_list([](auto& list) {
    list.rows.clear();
    return true;
  });
  return each_list([](auto& list) { return load_guild_list(list); });
}

}  // namespace orvane
