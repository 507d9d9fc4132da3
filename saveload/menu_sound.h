// The menu layer's interface sounds: "se001" accepts or opens, "se002" cancels or closes, "se003"
// refuses; each is played once at the sound-effect volume.
#pragma once

#include <functional>

void play_menu_sound(const char* name);

// Where the sounds go; tests put a listener here to hear which were played.
extern std::function<void(const char* name)> menu_sound_output;
