// The services of the game database that have landed: the interface texts.
#include "gamedata/install_game_database.h"

#include <utility>

#include "gamedata/btl_text.h"
#include "services/game_database.h"

void InstallGameDatabaseServices() {
  GameDatabaseServices().get_btl_text = [](int32_t number, bool* found) {
    orvane::text_value_t entry = number < 0 ? orvane::text_value_t{{}, false}
                                            : orvane::get_btl_text(static_cast<uint32_t>(number));
    if (found != nullptr) *found = entry.found;
    return std::move(entry.text);
  };
}
