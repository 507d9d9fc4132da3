// The guild hall's plain lists: eight raw files read whole into records in file order, unsorted,
// refilled together at start, after a full reset and when a script asks.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/file_block.h"
#include "gamedata/guild_records.h"
#include "gamedata/item_records.h"
#include "gamedata/table_kinds.h"

namespace orvane {

template <typename Record>
struct guild_list_t {
  static_assert(std::is_trivially_copyable_v<Record>);
  explicit guild_list_t(const char* file, std::vector<Record> rows = {})
      : file(file), rows(std::move(rows)) {
    note_table_kind(file, row_with_hold<Record>);
  }

  const char* file;  // the bare table name, "data\<file>.dat"
  std::vector<Record> rows;
};

// False, with "<name> size error." in the log, when `size` bytes are not whole records.
bool holds_whole_records(const char* name, uint32_t size, size_t record_size);

// "data\<name>.dat" whole, its size in `size`; null when it is missing or unreadable.
FileBlock read_guild_file(const char* name, uint32_t& size);

// Makes the list's rows the records of a file read whole, their numbers held; false, leaving the
// rows as they were, when the file is not whole records.
template <typename Record>
bool take_guild_file(guild_list_t<Record>& list, const unsigned char* bytes, uint32_t size) {
  if (!holds_whole_records(list.file, size, sizeof(Record))) return false;
  list.rows.resize(size / sizeof(Record));
  if (size != 0) std::memcpy(list.rows.data(), bytes, size);
  if constexpr (row_with_hold<Record>) {
    for (Record& row : list.rows) hold_row(row, list.file);
  }
  return true;
}

// Keeps rows already held, else reads the list's file: false when it is missing or not whole
// records. An empty file is whole and gives no rows.
template <typename Record>
bool load_guild_list(guild_list_t<Record>& list) {
  if (!list.rows.empty()) return true;
  uint32_t size = 0;
  const FileBlock bytes = read_guild_file(list.file, size);
  return bytes && take_guild_file(list, bytes.get(), size);
}

extern guild_list_t<gldobjectinf_t> guild_objects;
extern guild_list_t<gldmapinf_t> guild_maps;
extern guild_list_t<gldareachangeinf_t> guild_area_changes;
extern guild_list_t<fixtureinf_t> guild_fixtures;
extern guild_list_t<gldeffectinf_t> guild_effects;
extern guild_list_t<alchemyinf_t> guild_alchemy;
extern guild_list_t<gldharvestinf_t> guild_harvests;
extern guild_list_t<iteminf_t> guild_items;  // the rows of "item" alone, without recipe books

// Empties the eight lists, then loads them in the order above; stops at the first list that
// fails, leaving the ones after it empty. True when all loaded.
bool reload_guild_tables();

}  // namespace orvane
