// `_SetMemory`: the scenario marks a scene as seen for the title screen's gallery.
#pragma once

// Marks the gallery entry of that name as seen and saves the gallery flags at once; an empty name
// is the current script's module name.
void SetMemory(const char* name);
