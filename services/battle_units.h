// What the game modes call of the battle units: the unit-voice player's reset.
#pragma once

struct battle_units_services {
  // Stops and forgets every unit voice; run when a game mode is destroyed.
  void (*reset_unit_voices)();
};

// The one table; interim bodies until the battle units install their own.
battle_units_services& BattleUnitsServices();
