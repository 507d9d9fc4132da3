/*
 * Points two service table entries at the sprite functions and leaves the others alone.
 */
#include "scenario/sprite_services.h"

#include "scenario/sprite_draw.h"
#include "scenario/sprite_player.h"
#include "services/scenario.h"

void InstallSpriteServices(scenario_services& services) {
  services.AdvanceAllSprites = AdvanceAllSprites;
  services.DrawAutoSprites = DrawAutoSprites;
}
