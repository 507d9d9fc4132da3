// Installs the game-mode framework's bodies of the game-mode services: the running battle and the
// busy count.
#pragma once

void InstallGameModeServices();
