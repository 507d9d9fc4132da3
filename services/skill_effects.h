// What the scenario and the title screen call of the skill effects: the effect lights.
#pragma once

struct skill_effects_services {
  // Sets and enables every light of the effect light list on the device, giving each a free light
  // index on first use.
  void (*ApplyEffectLights)();
};

// The one table; interim bodies until the skill effects install their own.
skill_effects_services& SkillEffectsServices();
