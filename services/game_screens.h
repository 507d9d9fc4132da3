// What the script host calls of the game screens: the openers of the screens that scripts show over
// the scenario. Each pushes its screen on the process stack and returns it (the stack holds it);
// null when it could not be made.
#pragma once

#include <cstdint>

class CProcess;

struct game_screens_services {
  CProcess* (*CreateShopMenu)();           // kind 4, "shop_menu"
  CProcess* (*CreateSyntheticSelector)();  // kind 8, "synthetic_selector"
  // kind 2, "fixture_selector": the packed item to put the cursor on (id 0: the one remembered)
  // and the pave switch (< 0 off, > 0 on, 0 as remembered)
  CProcess* (*CreateFixtureSelector)(uint32_t item, int32_t pave);
  CProcess* (*CreateQuestOrder)(int32_t n);     // kind 5, "quest_order"
  CProcess* (*CreateStatusMenu)(int32_t race);  // kind 3, "status_menu": the race's character
};

// The one table; interim bodies open nothing until the game screens install their own.
game_screens_services& GameScreensServices();
