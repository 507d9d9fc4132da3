// The player-data section through the players' document.
#include "saveload/player_section.h"

#include <optional>
#include <utility>

#include "gamedata/player/player_document.h"

bool AppendPlayerSection(std::vector<uint8_t>& body) {
  return orvane::usual::serialize_users(body);
}

bool DecodePlayerSection(const uint8_t* at, const uint8_t* end, ScriptVarTable& variables,
                         DecodedPlayers* players) {
  const unsigned char* position = at;
  std::optional<orvane::usual::user_list_t> decoded =
      orvane::usual::decode_users(position, end, orvane::usual::script_var_view_t(variables));
  if (!decoded) return false;
  players->users = std::move(*decoded);
  return true;
}

void InstallPlayers(DecodedPlayers players) {
  orvane::usual::install_users(std::move(players.users));
}
