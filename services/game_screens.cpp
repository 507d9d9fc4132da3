// Interim bodies of the game screens' openers: no screen can be opened.
#include "services/game_screens.h"

game_screens_services& GameScreensServices() {
  static game_screens_services table{
      []() -> CProcess* { return nullptr; },
      []() -> CProcess* { return nullptr; },
      [](uint32_t, int32_t) -> CProcess* { return nullptr; },
      [](int32_t) -> CProcess* { return nullptr; },
      [](int32_t) -> CProcess* { return nullptr; },
  };
  return table;
}
