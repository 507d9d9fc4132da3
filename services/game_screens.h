// What the script host calls of the game screens: the openers of the screens that scripts show over
// the scenario. Each pushes its screen on the process stack and returns it (the stack holds it);
// null when it could not be made.
#pragma once

class CProcess;

struct game_screens_services {
  CProcess* (*CreateShopMenu)();           // kind 4, "shop_menu"
  CProcess* (*CreateSyntheticSelector)();  // kind 8, "synthetic_selector"
};

// The one table; interim bodies open nothing until the game screens install their own.
game_screens_services& GameScreensServices();
