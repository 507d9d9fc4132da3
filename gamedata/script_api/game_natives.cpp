// The game natives for other parts of the program, over the information codes and the stock.
#include "gamedata/script_api/game_natives.h"

#include <string>

#include "gamedata/item_display_name.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_information.h"
#include "gamedata/script_api/game_script_functions.h"

namespace orvane {

namespace {
// The natives pass item bits and information codes on to the player data or the coded reads, and
// hand back a plain number or a text from ScriptTempText. An exception inside RunGameNative or a
// coded read comes back as a fallback value.
constexpr int32_t kDifficultyCode = 48;  // GINF_Difficulty
constexpr int32_t kNameCode = 1;         // UINF_Name
}  // namespace

int32_t script_difficulty() { return read_game_information(kDifficultyCode, 0).to_int(); }

const char* script_unit_name(int32_t race) {
  return ScriptTempText(read_unit_information(race, kNameCode, 0).to_text().c_str());
}

const char* script_item_name(uint32_t item) {
  const std::string name = RunGameNative(
      std::string(), [&] { return item_name(resolve_item(item_id::from_bits(item))); });
  // The string is local, so its own pointer would dangle after the return. An exception in the
  // lookup leaves it empty.
  return ScriptTempText(name.c_str());
}

int32_t move_to_fixture_rental(uint32_t item, int32_t amount) {
  return with_current_player(0, [&](usual::user_t& user) {
    return user.move_to_rental(item_id::from_bits(item), usual::BTLRENTAL_FIXTURE, amount);
  });
}

int32_t free_item_count(uint32_t item) {
  return with_current_player(
      0, [&](usual::user_t& user) { return user.stock(item_id::from_bits(item)).count; });
}

}  // namespace orvane
