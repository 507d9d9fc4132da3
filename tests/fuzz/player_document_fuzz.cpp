// Fuzzes the player-data decode: the first byte chooses the save's own PlusMode, PlusOnly and
// guild rank, the rest is the document. A decode either fails and leaves the read position, or
// moves it within the data and gives players that each have characters 10 and 20, whose numbers
// the game goes on with (the characters' offsets, the latest battle's time) are finite; once read,
// what they write reads back to the same document; the live script variables never change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "gamedata/player/player_document.h"
#include "gamedata/race_records.h"
#include "platform/fs/paths.h"
#include "tests/fuzz/finite.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

template <typename Record>
void write_table(const char* name, const std::vector<Record>& rows) {
  const uint32_t size = static_cast<uint32_t>(rows.size() * sizeof(Record));
  const uint32_t header[] = {size + 16, sizeof(Record), static_cast<uint32_t>(rows.size())};
  const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write("FLD1", 4).write(reinterpret_cast<const char*>(header), sizeof header);
  file.write(reinterpret_cast<const char*>(rows.data()), size);
}

playerinf_t player_row(uint32_t race, float start) {
  playerinf_t row{};
  row.race = race;
  row.exp_start = start;
  row.exp_growth = 0.9f;
  return row;
}

// Decodes, checks the players, and gives the document they write.
std::vector<unsigned char> decode_and_write(const uint8_t* start, const uint8_t* end,
                                            script_var_view_t variables, bool* decoded) {
  const uint8_t* position = start;
  std::optional<user_list_t> players = decode_users(position, end, variables);
  *decoded = players.has_value();
  if (!players) {
    if (position != start) std::abort();
    return {};
  }
  if (position < start || position > end) std::abort();
  for (const std::shared_ptr<user_t>& user : *players) {
    if (!user->find_unit(RACE_Player1) || !user->find_unit(RACE_Player2)) std::abort();
    fuzz::require_finite(user->battle_log.time, "latest battle time");
    for (const auto& [race, unit] : user->units) {
      fuzz::require_finite(unit->offset_hp, "character hit point offset");
      fuzz::require_finite(unit->offset_power, "character power offset");
      fuzz::require_finite(unit->offset_critical, "character critical offset");
    }
  }
  install_users(std::move(*players));
  std::vector<unsigned char> written;
  if (!serialize_users(written)) std::abort();
  clear_users();
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  raceinf_t first{}, second{};
  first.race = RACE_Player1;
  second.race = RACE_Player2;
  write_table("btlRace", std::vector{first, second});
  write_table("btlPlayer", std::vector{player_row(10, 1000), player_row(20, 100),
                                       player_row(20 | styled_race_id::kPlusMode, 80)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (size < 1) return 0;
  ScriptVarTable saved;
  script_var_view_t variables(saved);
  variables.set("PlusMode", data[0] & 2);
  variables.set("PlusOnly", data[0] & 1);
  if (data[0] & 4) variables.set("GuildRank", 3);

  bool decoded = false;
  const std::vector<unsigned char> first =
      decode_and_write(data + 1, data + size, variables, &decoded);
  if (decoded) {
    // A first read may add what the document lacked (the characters, a title list's 0 entry);
    // from then on reading and writing changes nothing.
    std::vector<unsigned char> written[2];
    const std::vector<unsigned char>* source = &first;
    for (std::vector<unsigned char>& again : written) {
      again =
          decode_and_write(source->data(), source->data() + source->size(), variables, &decoded);
      if (!decoded) std::abort();
      source = &again;
    }
    if (!(j2b::parse_document(written[0].data(), written[0].size()) ==
          j2b::parse_document(written[1].data(), written[1].size()))) {
      std::abort();
    }
  }
  if (!ScriptVariables().empty()) std::abort();
  return 0;
}
