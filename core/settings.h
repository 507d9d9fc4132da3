// The settings of section "main": the running values with their defaults, start-up's reader with
// the volume rules and the window-colour rule, the effective sound levels and the filter settings.
#pragma once

#include <cstdint>

#include "core/color_hsv.h"

// 1 when the machine has at least 1 GiB of physical memory (more than 0x3FFFFFFF bytes), else 0.
int32_t AdvCacheStandFor(uint64_t physicalMemoryBytes);

// Each member is named as its stored value and holds its default until start-up reads it.
struct MainSettings {
  int32_t MsgSkipUnseen = 0;
  int32_t MsgSkipLowCancel = 0;
  int32_t TextSpeed = 8;
  int32_t MsgAutoInterval = 1000;
  int32_t MsgAutoUnit = 60;
  int32_t MsgAutoNoVoiceToSkip = 0;
  int32_t MsgUseRuby = 1;
  int32_t MsgAlreadyColor = 0;
  int32_t MsgBtnAutoHide = 0;
  int32_t VoiceSkip = 0;
  int32_t MasterVolume = 100;
  static constexpr int32_t kDefaultSoundVolume = 95;
  static constexpr int32_t kDefaultMusicVolume = 55;
  static constexpr int32_t kDefaultVoiceVolume = 100;
  int32_t SoundVolume = kDefaultSoundVolume;
  int32_t MusicVolume = kDefaultMusicVolume;
  int32_t VoiceVolume = kDefaultVoiceVolume;
  int32_t MasterMute = 0;
  int32_t SoundMute = 0;
  int32_t MusicMute = 0;
  int32_t VoiceMute = 0;
  int32_t VoicePower = 0;
  int32_t MusicDevice = 1;
  int32_t AdvEffectEnable = 1;
  int32_t AdvCacheStand;  // from the machine's memory, set by the constructor
  int32_t LimitDifferenceCG = 0;
  int32_t PauseInactive = 1;
  int32_t MovieSkip = 0;
  int32_t EvrMode = 0;  // 0 automatic, 1 enhanced renderer, -1 mixing renderer
  int32_t HSceneSkip = 1;
  int32_t ShadowEnable = 1;
  int32_t GlareEnable = 1;
  int32_t BumpEnable = 1;
  int32_t ReflectLevel = 1;
  HsvColor WndColorHSV{0, 0, 255, 150};  // REG_BINARY, 16 bytes
  uint32_t WndColor = 0x96FFFFFF;        // HsvToArgb of WndColorHSV
  int32_t BalloonEnable = 1;
  int32_t BalloonTime = 500;
  int32_t CursorAutoMove = 1;
  int32_t CursorSpeed = 4;
  int32_t CursorImage = 2;
  int32_t WindowDisguiseType = 1;
  int32_t FullScreenDisguiseType = 1;
  int32_t CaptureFormat = 1;
  int32_t BattleSpeed = 0;
  int32_t ConnectNetwork = 1;
  int32_t AutoUpdate = 1;
  int32_t AdvNude = 0;
  int32_t TextureFilterMin = 1;
  int32_t TextureFilterMag = 1;

  MainSettings();
};

// The running settings.
extern MainSettings Settings;

// Effective sound levels, recomputed by start-up and whenever a volume or mute changes:
// `MusicLevel` linear 0..10000; `SeLevel` and `VoiceLevel` attenuation plus 10000 (0 silent,
// 10000 full; a sound plays at level - 10000 hundredths of a decibel). `VoiceLevelAtStart` is the
// voice level start-up computed, for the scenario's voice fades.
extern int32_t MusicLevel;
extern int32_t SeLevel;
extern int32_t VoiceLevel;
extern int32_t VoiceLevelAtStart;

int32_t ComputeMusicLevel(const MainSettings& settings);
int32_t ComputeSeLevel(const MainSettings& settings);
int32_t ComputeVoiceLevel(const MainSettings& settings);
// Sets `MusicLevel`, `SeLevel` and `VoiceLevel` from the running settings.
void UpdateSoundLevels();

// A stored volume above 100 falls back to its own default; "MasterVolume" is not checked.
void ApplyVolumeRules(MainSettings* settings);

// Start-up's read of "MsgSkipUnseen" to "BattleSpeed" in the order of the settings table, each over
// its default, with the window-colour rule; then the volume rules, the sound levels and
// `VoiceLevelAtStart`. The later values ("ConnectNetwork" on) are read by the steps that need them.
void ReadMainSettings();

// Reads "TextureFilterMin" and "TextureFilterMag" over the running values.
void ReadTextureFilterSettings();

// Texture filter types, numbered as the device's filter states.
enum : uint32_t {
  kTextureFilterPoint = 1,
  kTextureFilterLinear = 2,
  kTextureFilterAnisotropic = 3,
};

// Setting 0 (or below): point; 1: linear; 2 and above: anisotropic with maximum anisotropy
// 2^(n-1). The anisotropy is 1 for point and linear.
uint32_t FilterFromSetting(int32_t setting, uint32_t* anisotropy);

// 2 to the power e, computed in floating point and truncated: 0 for a negative e, and the
// largest 32-bit number where the power does not fit.
int32_t IntPow2(int32_t e);
