// The menu layer's sounds, played through the scenario's sound effects.
#include "saveload/menu_sound.h"

#include "scenario/scenario_input.h"

std::function<void(const char* name)> menu_sound_output = PlayScenarioSe;

void play_menu_sound(const char* name) {
  if (menu_sound_output) menu_sound_output(name);
}
