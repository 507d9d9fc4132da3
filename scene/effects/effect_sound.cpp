// Effect sounds and the recently-played filter.
#include "scene/effects/effect_sound.h"

#include <algorithm>
#include <map>

#include "core/path_table.h"
#include "core/settings.h"
#include "media/sound/sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Plays a named sound at once, or puts it into a task that plays it on its first update. Both ways
// end in `PlayNow`, so a delayed sound meets the recent-name filter when it is due, not when it is
// requested. The filter's time passes only through `AgeRecentSounds`.
constexpr double kRecentSeconds = 0.1;
constexpr DWORD kPanAndVolume = 0xC0;

// Seconds left per name, compared as bytes.
std::map<std::string, double> g_recentSoundNames;

// Plays the sound once at its share of the sound-effect volume, unless filtered or switched off.
int32_t PlayNow(const char* name, int32_t percent) {
  // The filter comes first, so a name is remembered even when the volume setting is 0 or making
  // the sound then fails.
  if (!TryRecentSound(name) || SeLevel == 0) return 1;
  const int32_t volume = SoundEffectVolume(SeLevel, percent);
  char path[kPathBufferSize];
  if (TheDirectSound == nullptr || BuildPathTo(PathKey::kSound, path, name) == nullptr)
    return E_FAIL;
  DSSound* sound = nullptr;
  const HRESULT hr = TheDirectSound->CreateWaveBuffer(0, path, &sound, kPanAndVolume, 1.0f);
  if (FAILED(hr)) return hr;
  // DirectSound counts volume as attenuation from -10000 to 0, so a share of 7500 becomes -2500.
  sound->SetVolume(volume - 10000);
  sound->PlayAndDelete();
  return hr;
}

}  // namespace

CSoundEffect::CSoundEffect(const char* name, int32_t percent, double delay)
    : CEffect(kNeverDrawnLayer), name(name), percent(percent) {
  // A delay of 0.5 starts the clock at -0.5; the task waits while it is negative.
  localTime = -delay;
}

bool CSoundEffect::Update(double) {
  PlayNow(name.c_str(), percent);
  return false;
}

int32_t PlaySoundEffect(double delay, int32_t percent, const char* name) {
  if (delay > 0) {
    new CSoundEffect(name, percent, delay);  // the effect table owns it
    return 1;
  }
  return PlayNow(name, percent);
}

bool TryRecentSound(const char* name) {
  // An existing entry is left as it is, so repeated requests do not prolong the silence.
  return g_recentSoundNames.try_emplace(name, kRecentSeconds).second;
}

void AgeRecentSounds(double step) {
  for (auto& [name, secondsLeft] : g_recentSoundNames) secondsLeft -= step;
  std::erase_if(g_recentSoundNames, [](const auto& entry) { return entry.second <= 0; });
}

void ClearRecentSounds() { g_recentSoundNames.clear(); }

int32_t SoundEffectVolume(int32_t setting, int32_t percent) {
  // The product is taken in 64 bits so that a large percentage cannot overflow: 8000 at 50 percent
  // gives 4000.
  const int64_t share = static_cast<int64_t>(setting) * percent / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(share, 0, 10000));
}
