// The shell's sound effects.
#include "shell/effect_sound.h"

#include "core/path_table.h"
#include "core/settings.h"
#include "media/sound/sound.h"

// Plays nothing, and reports nothing, when there is no sound object or no path.
void PlayEffectSound(const char* name) {
  if (TheDirectSound == nullptr) return;
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, name) == nullptr) return;
  // A `SeLevel` of 10000 passes 0 here, and 0 passes -10000.
  TheDirectSound->PlayOnce(path, 0, 1.0f, SeLevel - 10000);
}
