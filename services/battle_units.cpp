// Interim bodies of the battle units' services: no unit voice plays yet, so there is none to reset.
#include "services/battle_units.h"

battle_units_services& BattleUnitsServices() {
  static battle_units_services table{.reset_unit_voices = [] {}};
  return table;
}
