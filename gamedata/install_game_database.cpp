// The services of the game database: the interface texts, the interface images, resolved items
// with their names, descriptions and icons, the player data, and the guild hall's lists.
#include "gamedata/install_game_database.h"

#include <exception>
#include <utility>

#include "core/log.h"
#include "gamedata/btl_text.h"
#include "gamedata/guild_tables.h"
#include "gamedata/item_descriptions.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_icon_names.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "services/game_database.h"
#include "services/guild_hall.h"

using orvane::id_of;

namespace {

// The current player for the screens; a player row missing from the tables is logged and gives
// none, so that a screen draws without the player's numbers rather than ending the program.
orvane::usual::user_t* current_user_or_none() {
  try {
    return orvane::usual::current_user().get();
  } catch (const std::exception& error) {
    LogPrintf("error: %s", error.what());
    return nullptr;
  }
}

}  // namespace

void InstallGameDatabaseServices() {
  game_database_services& services = GameDatabaseServices();
  services.get_btl_text = [](int32_t number, bool* found) {
    orvane::text_value_t entry = number < 0 ? orvane::text_value_t{{}, false}
                                            : orvane::get_btl_text(static_cast<uint32_t>(number));
    if (found != nullptr) *found = entry.found;
    return std::move(entry.text);
  };
  services.btl_images = orvane::image_rows;
  services.resolve_item = [](uint32_t id) {
    return orvane::resolve_item(orvane::item_id::from_bits(id));
  };
  services.item_name = orvane::item_name;
  services.item_description_lines = [](const orvane::item_t& item) {
    return orvane::item_description_lines(item.weapon, orvane::avails(item), item);
  };
  services.find_itemiconinf_exact = [](const orvane::item_t& item) {
    return orvane::find_itemiconinf_exact(id_of(item));
  };
  services.best_itemiconinf = [](uint32_t id) {
    return orvane::best_itemiconinf(orvane::item_id::from_bits(id));
  };
  services.item_icon_name = [](const orvane::item_t& item) {
    return orvane::item_icon_name(id_of(item));
  };
  services.item_small_icon_name = [](const orvane::item_t& item) {
    return orvane::item_small_icon_name(id_of(item));
  };
  services.current_user = current_user_or_none;
  services.sum_stock = [](orvane::usual::user_t* user, const orvane::item_t& item, int32_t,
                          bool same_style, bool same_plus) {
    return user != nullptr ? user->sum_stock(id_of(item), same_style, same_plus) : ITEMSTOCK{};
  };
  services.clear_users = orvane::usual::clear_users;
  GuildHallServices().reload_guild_tables = [] { orvane::reload_guild_tables(); };
}
