// Scenario sound effects: the named looping sounds and the one-shot ones.
#include "scenario/sound_commands.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "scenario/sprite_file.h"

namespace {

constexpr LONG kSoundCommandsSilentVolume = -10000;

// The looping sounds `_playsound` started, in the order started; each holds the reference the
// sound was made with.
std::vector<DSSound*>& NamedSounds() {
  static std::vector<DSSound*> sounds;
  return sounds;
}

bool HasName(const char* name) { return name != nullptr && name[0] != '\0'; }

// The sound's own volume for `percent` of the sound-effect volume, in hundredths of a decibel.
LONG EffectVolumeOf(int32_t percent) {
  const int64_t volume = static_cast<int64_t>(percent) * SeLevel / 100 - 10000;
  return static_cast<LONG>(std::clamp<int64_t>(volume, kSoundCommandsSilentVolume, 0));
}

// A sound is still the manager's: the sound teardown may have deleted it behind the list's back.
bool SoundCommandsIsLive(DSSound* sound) {
  if (TheDirectSound == nullptr) return false;
  std::lock_guard lock(SoundLock());
  const auto& sounds = TheDirectSound->sounds;
  return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

void DropSound(DSSound* sound) {
  auto& named = NamedSounds();
  named.erase(std::remove(named.begin(), named.end(), sound), named.end());
  sound->Destroy();
  sound->Release();
}

DSSound* FindNamed(const char* name) {
  return TheDirectSound != nullptr && HasName(name) ? TheDirectSound->FindSound(name) : nullptr;
}

}  // namespace

void PlayScenarioSound(const char* file, const char* name, int32_t volume, int32_t loop) {
  if (SeLevel == 0 || TheDirectSound == nullptr) return;
  const bool named = HasName(name);
  if (DSSound* playing = FindNamed(name)) DropSound(playing);
  if (file == nullptr || !IsRelativeDataName(file)) {
    LogPrintf("_playsound: name refused. %s", file != nullptr ? file : "(null)");
    return;
  }
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, file) == nullptr) return;
  DSSound* sound = nullptr;
  if (FAILED(TheDirectSound->CreateWaveBuffer(0, path, &sound, DSBCAPS_CTRLVOLUME, 1.0f))) return;
  sound->group = kSoundGroupEffects;
  sound->percentage = volume;
  if (named) sound->SetName(name);
  sound->SetVolume(EffectVolumeOf(volume));
  if (loop < 0) loop = named ? 1 : 0;
  if (loop == 1) {
    sound->buffer->Play(0, 0, DSBPLAY_LOOPING);
    NamedSounds().push_back(sound);
  } else {
    sound->PlayAndDelete();
  }
}

void StopScenarioSound(const char* name) {
  if (!HasName(name)) {
    StopAllSounds();
    return;
  }
  if (DSSound* sound = FindNamed(name)) DropSound(sound);
}

void FadeScenarioSound(const char* name, int32_t volume, double seconds) {
  DSSound* sound = FindNamed(name);
  if (sound == nullptr) return;
  sound->percentage = volume;
  const double ms = std::clamp(seconds * 1000.0, 0.0, 4294967295.0);
  sound->Fade(EffectVolumeOf(volume), static_cast<uint32_t>(ms));
}

void StopAllSounds() {
  std::vector<DSSound*> named = std::move(NamedSounds());
  NamedSounds().clear();
  for (DSSound* sound : named) {
    if (SoundCommandsIsLive(sound)) {
      sound->Destroy();
      sound->Release();
    }
  }
}
