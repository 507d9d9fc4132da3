// What the scenario, the title screen and the effect engine call of the skill effects: the effect
// lights and the camera key track.
#pragma once

struct skill_effects_services {
  // Sets and enables every light of the effect light list on the device, giving each a free light
  // index on first use.
  void (*ApplyEffectLights)();
  // Advances the camera key track by `step` seconds and applies its key; the effect engine's step
  // calls it first.
  void (*StepCameraTrack)(double step);
  // Empties the camera key track; clearing every effect calls it.
  void (*ClearCameraTrack)();
};

// The one table; interim bodies until the skill effects install their own.
skill_effects_services& SkillEffectsServices();
