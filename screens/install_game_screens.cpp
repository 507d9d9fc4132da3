// The game screens' openers.
#include "screens/install_game_screens.h"

#include "screens/fixture_selector.h"
#include "screens/quest_order.h"
#include "screens/shop_menu.h"
#include "screens/status_menu.h"
#include "screens/synthetic_selector.h"
#include "services/game_screens.h"

// Fills five entries of the table that GameScreensServices() returns with lambdas, each allocating
// a new screen per call and handing it back as a CProcess pointer. No screen is created here; that
// waits until an opener is called.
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
  // The item arrives as packed bits and is unpacked here, while `pave` passes through unchanged.
  t.CreateFixtureSelector = [](uint32_t item, int32_t pave) -> CProcess* {
    return new orvane::usual::fixture_selector_t(orvane::item_id::from_bits(item), pave);
  };
  t.CreateQuestOrder = [](int32_t n) -> CProcess* { return new orvane::usual::quest_order_t(n); };
}
