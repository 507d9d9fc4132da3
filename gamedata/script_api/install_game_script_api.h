// Puts the player data's part of the script API into the registration: the record classes and the
// game functions.
#pragma once

void InstallGameScriptApi();
