// Installs the battle's bodies of the services the lower libraries call, and the interim battle
// units until the units install their own.
#pragma once

void InstallBattleServices();
