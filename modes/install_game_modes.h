// Installs the game-mode framework's bodies of the game-mode services: the running battle, the
// busy count, the result notices and the title selector.
#pragma once

void InstallGameModeServices();
