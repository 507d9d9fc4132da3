// The interface sounds, played through the scenario's sound effects.
#include "modes/interface_sound.h"

#include "scenario/scenario_input.h"

namespace orvane::system {

std::function<void(const char* name)> interface_sound_output = PlayScenarioSe;

void play_interface_sound(const char* name) {
  if (interface_sound_output) interface_sound_output(name);
}

}  // namespace orvane::system
