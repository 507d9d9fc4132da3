// Effect sounds: a sound effect played now or after a delay as a task that never draws, and the
// short-lived filter that lets each name sound at most once within 0.1 s of effect steps.
#pragma once

#include <cstdint>
#include <string>

#include "scene/effects/effect.h"

// A sound waiting for its delay; it plays at its first update and ends.
class CSoundEffect : public CEffect {
 public:
  CSoundEffect(const char* name, int32_t percent, double delay);
  bool Update(double step) override;

  uint8_t kind = 1;  // a sound effect
  std::string name;
  int32_t percent = 100;  // of the sound-effect volume
};

// With a positive delay, schedules the sound and returns 1. Otherwise plays it at once: 1 when the
// filter or the sound-effect volume kept it silent, else the result of making the sound (negative
// when it could not be made).
int32_t PlaySoundEffect(double delay, int32_t percent, const char* name);
// False when the name sounded within the last 0.1 s; otherwise remembers it and returns true.
bool TryRecentSound(const char* name);
// Ages every remembered name by the step and forgets those whose time ran out.
void AgeRecentSounds(double step);
// Forgets every remembered name.
void ClearRecentSounds();
// The volume a sound effect plays at: the setting's share in percent, within 0..10000.
int32_t SoundEffectVolume(int32_t setting, int32_t percent);
