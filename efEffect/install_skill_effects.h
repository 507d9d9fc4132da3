// Puts the skill effects' creators and the effect lights into the skill-effect services; run after
// the battle units' installer. Entries whose effects are not built keep their interim bodies.
#pragma once

void InstallSkillEffectServices();
