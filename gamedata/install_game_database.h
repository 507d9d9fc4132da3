// Puts the game database's bodies into the game-database service table.
#pragma once

void InstallGameDatabaseServices();
