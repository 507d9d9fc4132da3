// The gldDefine table, read whole on first use; a file of a size no multiple of 36 gives no rows.
#include "guild/guild_defines.h"

#include <cstring>
#include <optional>
#include <vector>

#include "gamedata/guild_records.h"
#include "gamedata/guild_tables.h"

namespace pellix {

namespace {

// No value means not read yet; an empty list means read without rows. A failed read is therefore
// not repeated until ForgetDefines.
std::optional<std::vector<orvane::glddefineinf_t>>& Defines() {
  static std::optional<std::vector<orvane::glddefineinf_t>> rows;
  return rows;
}

std::vector<orvane::glddefineinf_t> ReadDefines() {
  uint32_t size = 0;
  const FileBlock bytes = orvane::read_guild_file("gldDefine", size);
  std::vector<orvane::glddefineinf_t> rows;
  if (!bytes || !orvane::holds_whole_records("DEFDATA", size, sizeof(orvane::glddefineinf_t)))
    return rows;
  rows.resize(size / sizeof(orvane::glddefineinf_t));
  // An empty vector may give a null pointer, which memcpy must not receive even for no bytes.
  if (size != 0) std::memcpy(rows.data(), bytes.get(), size);
  return rows;
}

}  // namespace

DefineLookup FindDefine(const char* name) {
  if (!Defines()) Defines() = ReadDefines();
  for (const orvane::glddefineinf_t& row : *Defines()) {
    // A name may fill its field without a terminator, so the comparison is bounded. The length
    // test rejects a longer name that merely begins with the field's bytes. The first matching row
    // wins.
    if (strncmp(row.name, name, sizeof row.name) == 0 && std::strlen(name) <= sizeof row.name)
      return {row.value, true};
  }
  return {-1, false};
}

void ForgetDefines() { Defines().reset(); }

}  // namespace pellix
