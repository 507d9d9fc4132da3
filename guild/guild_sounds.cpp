// The guild hall's sound effects.
#include "guild/guild_sounds.h"

#include <string>
#include <vector>

#include "scenario/scenario_input.h"

namespace pellix {

namespace {

// Plays guild sounds through a replaceable hook, at once or from a single countdown list shared by
// the whole program. Waiting sounds move forward only when AdvanceGuildSounds is called.
struct DelayedSound {
  double delay;
  std::string name;
};

std::vector<DelayedSound>& Delayed() {
  static std::vector<DelayedSound> sounds;
  return sounds;
}

}  // namespace

GuildSoundFn& GuildSoundHook() {
  static GuildSoundFn hook = PlayScenarioSe;
  return hook;
}

void PlayGuildSound(const char* name) {
  if (GuildSoundHook() != nullptr) GuildSoundHook()(name);
}

void PlayGuildSoundAfter(double delay, const char* name) {
  if (delay <= 0) {
    PlayGuildSound(name);
    return;
  }
  Delayed().push_back({delay, name});
}

void AdvanceGuildSounds(double step) {
  std::vector<DelayedSound> due;
  std::vector<DelayedSound>& sounds = Delayed();
  for (auto it = sounds.begin(); it != sounds.end();) {
    it->delay -= step;
    // A delay of 1.0 stepped ten times by 0.1 ends near 1.4e-16 instead of 0; the tolerance makes
    // it due then, not a step later.
    if (it->delay > 1e-9) {
      ++it;
      continue;
    }
    due.push_back(std::move(*it));
    it = sounds.erase(it);
  }
  // Played after the walk, so a hook that queues another sound cannot invalidate the iterator.
  for (const DelayedSound& sound : due) PlayGuildSound(sound.name.c_str());
}

void ClearGuildSounds() { Delayed().clear(); }

}  // namespace pellix
