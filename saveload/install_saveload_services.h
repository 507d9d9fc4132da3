// Puts the save files' bodies into the save menus' service table (services/save_menus.h).
#pragma once

void InstallSaveLoadServices();
