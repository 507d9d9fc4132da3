// Interim bodies of the skill effects' services: the effect light list and the camera key track
// are empty.
#include "services/skill_effects.h"

skill_effects_services& SkillEffectsServices() {
  static skill_effects_services table{
      .ApplyEffectLights = [] {},
      .StepCameraTrack = [](double) {},
      .ClearCameraTrack = [] {},
  };
  return table;
}
