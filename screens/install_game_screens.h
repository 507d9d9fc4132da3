// Installs the game screens' openers into the services table the script host calls.
#pragma once

void InstallGameScreenServices();
