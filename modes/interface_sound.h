// The interface sounds of the game modes: "se001" accepts or opens, "se002" cancels or closes,
// "se003" refuses; each is the sound file of that name, played once at the sound-effect volume.
#pragma once

#include <functional>

namespace orvane::system {

void play_interface_sound(const char* name);

// Where the sounds go; tests put a listener here to hear which were played.
extern std::function<void(const char* name)> interface_sound_output;

}  // namespace orvane::system
