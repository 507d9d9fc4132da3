// Voices: the list of voices started since the last stop, each a sound of the voice group marked
// with its volume percent and set to the voice volume the group allows.
#include "scenario/voices.h"

#include <algorithm>
#include <vector>

#include "core/float_to_int.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/sound/sound.h"
#include "media/sound/sound_decode.h"
#include "platform/dsound/sound_buffer.h"
#include "scenario/backlog_entries.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/picture_paths.h"
#include "scenario/voice_groups.h"
#include "services/scenario.h"

namespace {

constexpr float kVoicePowerGain = 5.0f;
constexpr LONG kFullLevel = 10000;

std::vector<DSSound*> PlayingVoices;
// The level last applied to a started voice (10000 plus hundredths of a decibel).
int32_t CurrentVoiceVolume = kFullLevel;

float VoiceGain() { return Settings.VoicePower != 0 ? kVoicePowerGain : 1.0f; }

bool SkipMode() { return TheMessageWindow.skipActive; }

// The voice's file path; false for a name that could leave the voice folder.
bool VoicePath(const char* name, char* path) {
  return IsSafePictureName("voice", name) && BuildPathTo(PathKey::kVoice, path, name) != nullptr;
}

DSSound* CreateVoiceSound(const char* name) {
  char path[kPathBufferSize];
  if (TheDirectSound == nullptr || !VoicePath(name, path)) return nullptr;
  DSSound* sound = nullptr;
  if (FAILED(TheDirectSound->CreateWaveBuffer(0, path, &sound, 0, VoiceGain()))) return nullptr;
  return sound;
}

bool IsPlaying(DSSound* sound) {
  DWORD status = 0;
  return sound->buffer != nullptr && SUCCEEDED(sound->buffer->GetStatus(&status)) &&
         (status & DSBSTATUS_PLAYING) != 0;
}

// The attenuation a voice at `percent` of the voice level plays at.
LONG VoiceAttenuation(int32_t percent) {
  LONG level = VoiceLevel - kFullLevel;
  if (percent < 100) {
    level = DirectSound::LinearToVolume(DirectSound::VolumeToLinear(level) * percent / 100);
    CurrentVoiceVolume = level + kFullLevel;
  } else {
    CurrentVoiceVolume = VoiceLevel;
  }
  return level;
}

double LongestTimeLeft() {
  double longest = 0.0;
  for (DSSound* sound : PlayingVoices) {
    if (!IsPlaying(sound)) continue;
    double left = 0.0;
    sound->GetCurrentPosition(&left);
    if (std::isfinite(left)) longest = std::max(longest, left);
  }
  return longest;
}

}  // namespace

bool StartVoice(const char* name) {
  const int32_t percent = GetVoiceVolume(name, true);
  if (percent < 1 || SkipMode()) return true;
  DSSound* sound = CreateVoiceSound(name);
  if (sound == nullptr) return false;
  MessageState& m = TheMessageState;
  if (m.newPageForVoice) StopAllVoices();
  m.voiceOnPage = true;
  sound->group = kSoundGroupVoices;
  sound->percentage = percent;
  sound->SetVolume(VoiceAttenuation(percent));
  sound->buffer->Play(0, 0, 0);
  m.autoDeadlineMs = 0;
  PlayingVoices.push_back(sound);
  return true;
}

void PlayVoice(const char* name) {
  const char* voice = name != nullptr ? name : "";
  StartVoice(voice);
  if (TheEngineSwitches[kBacklogRecordingOff] == 0) AddBacklogVoice(voice);
}

bool IsAnyVoicePlaying() { return std::ranges::any_of(PlayingVoices, IsPlaying); }

void StopAllVoices() {
  std::vector<DSSound*> voices;
  voices.swap(PlayingVoices);
  for (DSSound* sound : voices) sound->Release();
  TheMessageState.newPageForVoice = false;
  TheMessageState.voiceOnPage = false;
}

double GetVoiceTime(const char* name) {
  if (name == nullptr) return LongestTimeLeft();
  if (GetVoiceVolume(name, true) <= 0 || SkipMode()) return 0.0;
  char path[kPathBufferSize];
  if (!VoicePath(name, path)) return 0.0;
  WAVEFORMATEX format{};
  const uint32_t bytes = DecodeSoundFile(path, &format, nullptr, 0, VoiceGain());
  if (bytes == 0 || format.nAvgBytesPerSec == 0) return 0.0;
  return static_cast<double>(bytes) / format.nAvgBytesPerSec;
}

void FadeVoice(int32_t percent, double seconds) {
  // Widened and held between silence and full level: a script's percentage may be any integer.
  const auto target = static_cast<LONG>(std::clamp<int64_t>(
      int64_t{percent} * CurrentVoiceVolume / 100 - kFullLevel, -kFullLevel, 0));
  // A time that is not a number fades at once.
  const auto milliseconds =
      orvane::usual::clamped_int<uint32_t>(std::clamp(seconds, 0.0, 4.0e6) * 1000.0);
  for (DSSound* sound : PlayingVoices) {
    sound->percentage = percent;
    sound->Fade(target, milliseconds);
  }
}

void InstallVoiceAndBacklogServices(scenario_services& t) {
  t.LoadVoiceTable = LoadVoiceSettings;
  t.VoiceGroupState = VoiceGroupWords;
  t.SetVoiceGroupVolume = SetVoiceGroupVolume;
  t.GetLastGroupVoice = GetVoiceSample;
  t.SaveVoiceSamples = SaveVoiceSamples;
  t.PlayVoice = PlayVoice;
  t.StopAllVoices = StopAllVoices;
  t.GetVoiceTime = GetVoiceTime;
  t.IsOncePlayVoice = IsVoiceGroupKnown;
  t.GetVoiceVolumeCommand = [](const char* name) { return GetVoiceVolume(name, true); };
  t.FadeVoice = FadeVoice;
  t.RecordBacklog = AddBacklogEntry;
}
