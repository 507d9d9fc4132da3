// The game screens' openers.
#include "screens/install_game_screens.h"

#include "screens/shop_menu.h"
#include "screens/status_menu.h"
#include "screens/synthetic_selector.h"
#include "services/game_screens.h"

void InstallGameScreenServices() {
  // The screens live on the process stack, which deletes them when they close.
  game_screens_services& t = GameScreensServices();
  t.CreateShopMenu = []() -> CProcess* { return new orvane::usual::shop_menu_t(); };
  t.CreateSyntheticSelector = []() -> CProcess* {
    return new orvane::usual::synthetic_selector_t();
  };
  t.CreateStatusMenu = [](int32_t race) -> CProcess* {
    return new orvane::usual::status_menu_t(race);
  };
}
