// The running settings of section "main", start-up's reader over their defaults, the effective
// sound levels and the texture-filter conversions.
#include "core/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/settings_store.h"
#include "core/volume.h"
#include "platform/sysinfo/sysinfo.h"

int32_t AdvCacheStandFor(uint64_t physicalMemoryBytes) {
  return physicalMemoryBytes > 0x3FFFFFFF ? 1 : 0;
}

MainSettings::MainSettings() : AdvCacheStand(AdvCacheStandFor(GetPhysicalMemoryBytes())) {}

MainSettings Settings;
int32_t MusicLevel = 0;
int32_t SeLevel = 0;
int32_t VoiceLevel = 0;
int32_t VoiceLevelAtStart = 0;

namespace {

struct DwordSetting {
  const char* name;
  int32_t MainSettings::*member;
};

// The settings table up to the window colour, then from it to "BattleSpeed", in reading order.
constexpr DwordSetting kBeforeWindowColor[] = {
    {"MsgSkipUnseen", &MainSettings::MsgSkipUnseen},
    {"MsgSkipLowCancel", &MainSettings::MsgSkipLowCancel},
    {"TextSpeed", &MainSettings::TextSpeed},
    {"MsgAutoInterval", &MainSettings::MsgAutoInterval},
    {"MsgAutoUnit", &MainSettings::MsgAutoUnit},
    {"MsgAutoNoVoiceToSkip", &MainSettings::MsgAutoNoVoiceToSkip},
    {"MsgUseRuby", &MainSettings::MsgUseRuby},
    {"MsgAlreadyColor", &MainSettings::MsgAlreadyColor},
    {"MsgBtnAutoHide", &MainSettings::MsgBtnAutoHide},
    {"VoiceSkip", &MainSettings::VoiceSkip},
    {"MasterVolume", &MainSettings::MasterVolume},
    {"SoundVolume", &MainSettings::SoundVolume},
    {"MusicVolume", &MainSettings::MusicVolume},
    {"VoiceVolume", &MainSettings::VoiceVolume},
    {"MasterMute", &MainSettings::MasterMute},
    {"SoundMute", &MainSettings::SoundMute},
    {"MusicMute", &MainSettings::MusicMute},
    {"VoiceMute", &MainSettings::VoiceMute},
    {"VoicePower", &MainSettings::VoicePower},
    {"MusicDevice", &MainSettings::MusicDevice},
    {"AdvEffectEnable", &MainSettings::AdvEffectEnable},
    {"AdvCacheStand", &MainSettings::AdvCacheStand},
    {"LimitDifferenceCG", &MainSettings::LimitDifferenceCG},
    {"PauseInactive", &MainSettings::PauseInactive},
    {"MovieSkip", &MainSettings::MovieSkip},
    {"EvrMode", &MainSettings::EvrMode},
    {"HSceneSkip", &MainSettings::HSceneSkip},
    {"ShadowEnable", &MainSettings::ShadowEnable},
    {"GlareEnable", &MainSettings::GlareEnable},
    {"BumpEnable", &MainSettings::BumpEnable},
    {"ReflectLevel", &MainSettings::ReflectLevel},
};
constexpr DwordSetting kAfterWindowColor[] = {
    {"BalloonEnable", &MainSettings::BalloonEnable},
    {"BalloonTime", &MainSettings::BalloonTime},
    {"CursorAutoMove", &MainSettings::CursorAutoMove},
    {"CursorSpeed", &MainSettings::CursorSpeed},
    {"CursorImage", &MainSettings::CursorImage},
    {"WindowDisguiseType", &MainSettings::WindowDisguiseType},
    {"FullScreenDisguiseType", &MainSettings::FullScreenDisguiseType},
    {"CaptureFormat", &MainSettings::CaptureFormat},
    {"BattleSpeed", &MainSettings::BattleSpeed},
};

// A missing value, or one that is not exactly 4 bytes, keeps the default.
void ReadDwords(const DwordSetting* begin, const DwordSetting* end, MainSettings* settings) {
  for (const DwordSetting* row = begin; row != end; ++row) {
    RegReadValue("main", row->name, &(settings->*row->member), 4);
  }
}

// "WndColorHSV" of exactly 16 bytes wins and gives "WndColor"; otherwise "WndColor" (or its default)
// gives the HSV form.
void ReadWindowColor(MainSettings* settings) {
  HsvColor hsv;
  uint32_t size = 0;
  if (RegReadValue("main", "WndColorHSV", &hsv, sizeof hsv, &size) && size == sizeof hsv) {
    // The components come from a file: out-of-range ones would upset the colour page's sliders.
    settings->WndColorHSV = ClampHsv(hsv);
    settings->WndColor = HsvToArgb(settings->WndColorHSV);
    return;
  }
  RegReadValue("main", "WndColor", &settings->WndColor, 4);
  settings->WndColorHSV = ArgbToHsv(settings->WndColor);
}

bool Muted(int32_t master, int32_t own) { return master != 0 || own != 0; }

// Attenuation of the linear level volume x master / 10000, plus 10000.
int32_t AttenuationLevel(int32_t volume, int32_t master, bool muted) {
  const double linear = muted ? 0.0 : static_cast<double>(volume) * master / 10000.0;
  return LinearToVolume(linear) + 10000;
}

}  // namespace

int32_t ComputeMusicLevel(const MainSettings& s) {
  if (Muted(s.MasterMute, s.MusicMute)) return 0;
  // 64 bits: "MasterVolume" is never range-checked, so the product may exceed 32 bits.
  const int64_t level = static_cast<int64_t>(s.MusicVolume) * s.MasterVolume;
  return static_cast<int32_t>(std::clamp<int64_t>(level, 0, 10000));
}

int32_t ComputeSeLevel(const MainSettings& s) {
  return AttenuationLevel(s.SoundVolume, s.MasterVolume, Muted(s.MasterMute, s.SoundMute));
}

int32_t ComputeVoiceLevel(const MainSettings& s) {
  return AttenuationLevel(s.VoiceVolume, s.MasterVolume, Muted(s.MasterMute, s.VoiceMute));
}

void UpdateSoundLevels() {
  MusicLevel = ComputeMusicLevel(Settings);
  SeLevel = ComputeSeLevel(Settings);
  VoiceLevel = ComputeVoiceLevel(Settings);
}

void ApplyVolumeRules(MainSettings* settings) {
  if (settings->SoundVolume > 100) settings->SoundVolume = MainSettings::kDefaultSoundVolume;
  if (settings->MusicVolume > 100) settings->MusicVolume = MainSettings::kDefaultMusicVolume;
  if (settings->VoiceVolume > 100) settings->VoiceVolume = MainSettings::kDefaultVoiceVolume;
}

void ReadMainSettings() {
  ReadDwords(std::begin(kBeforeWindowColor), std::end(kBeforeWindowColor), &Settings);
  ReadWindowColor(&Settings);
  ReadDwords(std::begin(kAfterWindowColor), std::end(kAfterWindowColor), &Settings);
  ApplyVolumeRules(&Settings);
  UpdateSoundLevels();
  VoiceLevelAtStart = VoiceLevel;
}

void ReadTextureFilterSettings() {
  RegReadValue("main", "TextureFilterMin", &Settings.TextureFilterMin, 4);
  RegReadValue("main", "TextureFilterMag", &Settings.TextureFilterMag, 4);
}

uint32_t FilterFromSetting(int32_t setting, uint32_t* anisotropy) {
  if (setting >= 2) {
    if (anisotropy) *anisotropy = static_cast<uint32_t>(IntPow2(setting - 1));
    return kTextureFilterAnisotropic;
  }
  if (anisotropy) *anisotropy = 1;
  return setting == 1 ? kTextureFilterLinear : kTextureFilterPoint;
}

int32_t IntPow2(int32_t e) {
  // Beyond 30 the power does not fit the result; it saturates instead of overflowing.
  if (e > 30) return INT32_MAX;
  return static_cast<int32_t>(std::pow(2.0, e));
}
