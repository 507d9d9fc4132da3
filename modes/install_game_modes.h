// Installs the game-mode framework's bodies of the game-mode services: the running battle, the
// busy count and the result notices.
#pragma once

void InstallGameModeServices();
