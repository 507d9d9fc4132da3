/*
 * Hands the whole installation to the interim units' own installer.
 */
#include "battle/install_battle_services.h"

#include "battle/interim_units.h"

void InstallBattleServices() { orvane::battle::install_interim_units(); }
