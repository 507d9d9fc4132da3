// Puts the guild hall into the program at start-up: its services and its script functions.
#pragma once

// The guild hall's part of the lower subsystems' service tables.
void InstallGuildServices();
// The guild hall's script families in their registration steps.
void InstallGuildScriptApi();
