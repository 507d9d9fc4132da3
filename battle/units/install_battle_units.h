// Puts the battle units' bodies into the battle units' services; run after the battle's own
// installer, whose interim bodies it replaces.
#pragma once

void InstallBattleUnitServices();
