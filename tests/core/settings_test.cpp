// The settings of section "main" and the store calls under them: defaults, the start-up read with
// its size, colour and volume rules, the effective levels and the filter settings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/registry/registry.h"
#include "platform/win32/debug_output.h"

namespace {

// Every test starts from an empty store and the defaults.
class SettingsTest : public ::testing::Test {
 protected:
  // Settings is a global and the store is a file, so both have to be reset. The file goes first;
  // the defaults are then assigned without reading it.
  void SetUp() override {
    std::filesystem::remove(platform::RegistryUserFilePath());
    Settings = MainSettings();
  }
  // Puts back the global only; values a test stored stay in the file until the next SetUp removes
  // it.
  void TearDown() override { Settings = MainSettings(); }
};

// Stores the bytes with an explicit size. The list must not be empty, since RegWriteValue gives a
// size of 0 a meaning of its own.
bool WriteBytes(const char* section, const char* name, uint32_t type,
                const std::vector<uint8_t>& bytes) {
  return RegWriteValue(section, name, type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Answers 0 both for a missing value and for one above 64 bytes, so it suits only the small values
// written here.
uint32_t StoredSize(const char* section, const char* name) {
  uint8_t buffer[64];
  uint32_t size = 0;
  return RegReadValue(section, name, buffer, sizeof buffer, &size) ? size : 0;
}

}  // namespace

// Looks at a fresh object and not at the global, so it needs neither the fixture nor the store.
TEST(SettingsDefaultsTest, EveryValueStartsAtItsDefault) {
  const MainSettings s;
  struct Case {
    const char* name;
    int32_t actual, expected;
  };
  // The names serve the failure message only. The colour is cast because the table holds signed
  // numbers and 0x96FFFFFF has its top bit set.
  const Case cases[] = {
      {"MsgSkipUnseen", s.MsgSkipUnseen, 0},
      {"MsgSkipLowCancel", s.MsgSkipLowCancel, 0},
      {"TextSpeed", s.TextSpeed, 8},
      {"MsgAutoInterval", s.MsgAutoInterval, 1000},
      {"MsgAutoUnit", s.MsgAutoUnit, 60},
      {"MsgAutoNoVoiceToSkip", s.MsgAutoNoVoiceToSkip, 0},
      {"MsgUseRuby", s.MsgUseRuby, 1},
      {"MsgAlreadyColor", s.MsgAlreadyColor, 0},
      {"MsgBtnAutoHide", s.MsgBtnAutoHide, 0},
      {"VoiceSkip", s.VoiceSkip, 0},
      {"MasterVolume", s.MasterVolume, 100},
      {"SoundVolume", s.SoundVolume, 95},
      {"MusicVolume", s.MusicVolume, 55},
      {"VoiceVolume", s.VoiceVolume, 100},
      {"MasterMute", s.MasterMute, 0},
      {"SoundMute", s.SoundMute, 0},
      {"MusicMute", s.MusicMute, 0},
      {"VoiceMute", s.VoiceMute, 0},
      {"VoicePower", s.VoicePower, 0},
      {"MusicDevice", s.MusicDevice, 1},
      {"AdvEffectEnable", s.AdvEffectEnable, 1},
      {"LimitDifferenceCG", s.LimitDifferenceCG, 0},
      {"PauseInactive", s.PauseInactive, 1},
      {"MovieSkip", s.MovieSkip, 0},
      {"EvrMode", s.EvrMode, 0},
      {"HSceneSkip", s.HSceneSkip, 1},
      {"ShadowEnable", s.ShadowEnable, 1},
      {"GlareEnable", s.GlareEnable, 1},
      {"BumpEnable", s.BumpEnable, 1},
      {"ReflectLevel", s.ReflectLevel, 1},
      {"WndColor", static_cast<int32_t>(s.WndColor), static_cast<int32_t>(0x96FFFFFF)},
      {"BalloonEnable", s.BalloonEnable, 1},
      {"BalloonTime", s.BalloonTime, 500},
      {"CursorAutoMove", s.CursorAutoMove, 1},
      {"CursorSpeed", s.CursorSpeed, 4},
      {"CursorImage", s.CursorImage, 2},
      {"WindowDisguiseType", s.WindowDisguiseType, 1},
      {"FullScreenDisguiseType", s.FullScreenDisguiseType, 1},
      {"CaptureFormat", s.CaptureFormat, 1},
      {"BattleSpeed", s.BattleSpeed, 0},
      {"ConnectNetwork", s.ConnectNetwork, 1},
      {"AutoUpdate", s.AutoUpdate, 1},
      {"AdvNude", s.AdvNude, 0},
      {"TextureFilterMin", s.TextureFilterMin, 1},
      {"TextureFilterMag", s.TextureFilterMag, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  EXPECT_EQ(s.WndColorHSV, (HsvColor{0, 0, 255, 150}));
  // The colour is kept in two forms, and their defaults have to agree: no saturation at full value
  // is white, and 150 is the alpha byte 0x96.
  EXPECT_EQ(HsvToArgb(s.WndColorHSV), s.WndColor);
  // The limit itself belongs to the upper side: one below 0x40000000 answers 0, 0x40000000 answers
  // 1.
  EXPECT_EQ(AdvCacheStandFor(0x3FFFFFFF), 0);
  EXPECT_EQ(AdvCacheStandFor(0x40000000), 1);
}

TEST_F(SettingsTest, ReadValueSizeRules) {
  // The lowest byte comes first, so 2A 00 00 00 reads as 42.
  ASSERT_TRUE(WriteBytes("main", "Binary4", REG_BINARY, {0x2A, 0, 0, 0}));
  // Typed as a DWORD but only 2 bytes long, which the read below turns down.
  ASSERT_TRUE(WriteBytes("main", "Short", REG_DWORD, {0x2A, 0}));
  ASSERT_TRUE(WriteBytes("main", "UserAccount", REG_BINARY, std::vector<uint8_t>(300, 7)));
  ASSERT_TRUE(WriteBytes("main", "Small", REG_BINARY, {1, 2, 3}));

  // A 4-byte binary reads as a number: the type is not checked.
  int32_t value = -1;
  EXPECT_TRUE(RegReadValue("main", "Binary4", &value, 4));
  EXPECT_EQ(value, 42);
  // A 32-bit setting needs exactly 4 bytes: the shorter value leaves the default whole.
  value = 0x11223344;
  EXPECT_FALSE(RegReadValue("main", "Short", &value, 4));
  EXPECT_EQ(value, 0x11223344);
  // A value larger than the buffer fails and writes nothing.
  std::vector<uint8_t> account(260, 0);
  // 99 is a marker: finding it unchanged shows that a failed read does not touch the size.
  uint32_t size = 99;
  EXPECT_FALSE(RegReadValue("main", "UserAccount", account.data(), 260, &size));
  EXPECT_EQ(size, 99u);
  EXPECT_EQ(account[0], 0);
  // A smaller value in a larger buffer fills its front and reports its size.
  EXPECT_TRUE(RegReadValue("main", "Small", account.data(), 260, &size));
  // The size tells the caller how much of the 260-byte buffer was filled; the call succeeds
  // although it is far from full.
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(account[2], 3);
  // Missing value, missing section; names ignore case.
  EXPECT_FALSE(RegReadValue("main", "Missing", &value, 4));
  EXPECT_FALSE(RegReadValue("nosuch", "Binary4", &value, 4));
  EXPECT_TRUE(RegReadValue("Main", "BINARY4", &value, 4));
}

TEST_F(SettingsTest, WritesSizesAndDeletes) {
  // A size of 0 lets the store measure the value by its type. A string counts its closing zero, so
  // "abc" takes 4 bytes.
  EXPECT_TRUE(RegWriteValue("main", "Sz", REG_SZ, "abc", 0));
  EXPECT_EQ(StoredSize("main", "Sz"), 4u);
  const uint32_t word = 7;
  EXPECT_TRUE(RegWriteValue("main", "Dw", REG_DWORD, &word, 0));
  EXPECT_EQ(StoredSize("main", "Dw"), 4u);
  // Measuring stops at the first empty string: "ab" takes 3 bytes, "c" takes 2 and the closing
  // zero 1. The "xyz" behind it is not stored.
  EXPECT_TRUE(RegWriteValue("main", "Multi", REG_MULTI_SZ, "ab\0c\0\0xyz", 0));
  EXPECT_EQ(StoredSize("main", "Multi"), 6u);  // "ab", "c" and the closing zero
  // An empty list still takes 2 bytes, both zero.
  EXPECT_TRUE(RegWriteValue("main", "MultiEmpty", REG_MULTI_SZ, "\0\0", 0));
  EXPECT_EQ(StoredSize("main", "MultiEmpty"), 2u);

  EXPECT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
  int32_t value = 0;
  EXPECT_TRUE(RegReadValue("main", "SafetyQuit", &value, 4));
  EXPECT_EQ(value, 1);
  // The answer tells whether there was something to delete, so the second call is false.
  EXPECT_TRUE(RegDeleteMainValue("SafetyQuit"));
  EXPECT_FALSE(RegDeleteMainValue("SafetyQuit"));
  EXPECT_FALSE(RegReadValue("main", "SafetyQuit", &value, 4));

  // RegValueSize takes no section. The value is written to "config" below and found there, with
  // case ignored.
  EXPECT_EQ(RegValueSize("Bindings"), 0u);
  ASSERT_TRUE(WriteBytes("config", "Bindings", REG_BINARY, std::vector<uint8_t>(37, 1)));
  EXPECT_EQ(RegValueSize("bindings"), 37u);
}

// A script may name a setting with any bytes: what the store cannot keep unchanged is refused and
// logged, and nothing else of the store changes.
TEST_F(SettingsTest, NamesTheStoreCannotKeepAreRefusedWithALogLine) {
  // The sink writes into this local string by reference, so it has to be removed before the test
  // returns.
  std::string debug;
  SetDebugOutputSink([&debug](std::string_view text) { debug += text; });
  LogEnabled = 1;
  ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
  // The same stray byte is tried once in the value name and once in the section name; either is
  // enough for a refusal.
  EXPECT_FALSE(RegWriteDword("Main", "Lead\x82", 5));
  EXPECT_FALSE(RegWriteDword("main\x82", "SafetyQuit", 5));
  SetDebugOutputSink({});
  // The log shows the bytes as they came; the stray lead byte takes the quote after it.
  EXPECT_NE(debug.find("RegWriteValue: the settings store refused \"Lead"), std::string::npos)
      << debug;
  EXPECT_NE(debug.find("in section \"Main\""), std::string::npos) << debug;
  EXPECT_NE(debug.find("refused \"SafetyQuit\" in section \"main"), std::string::npos) << debug;
  int32_t value = 0;
  // The refused write to the section with the stray byte used this same value name and 5: reading
  // 1 shows that it did not end up in "main".
  EXPECT_TRUE(RegReadValue("main", "SafetyQuit", &value, 4));
  EXPECT_EQ(value, 1);
}

TEST_F(SettingsTest, StartUpReadsEveryValueOverItsDefault) {
  // Each value stored as a distinct number: a name spelt wrong in the reader keeps its default.
  const char* names[] = {"MsgSkipUnseen",   "MsgSkipLowCancel",   "TextSpeed",
                         "MsgAutoInterval", "MsgAutoUnit",        "MsgAutoNoVoiceToSkip",
                         "MsgUseRuby",      "MsgAlreadyColor",    "MsgBtnAutoHide",
                         "VoiceSkip",       "VoicePower",         "MusicDevice",
                         "AdvEffectEnable", "AdvCacheStand",      "LimitDifferenceCG",
                         "PauseInactive",   "MovieSkip",          "EvrMode",
                         "HSceneSkip",      "ShadowEnable",       "GlareEnable",
                         "BumpEnable",      "ReflectLevel",       "BalloonEnable",
                         "BalloonTime",     "CursorAutoMove",     "CursorSpeed",
                         "CursorImage",     "WindowDisguiseType", "FullScreenDisguiseType",
                         "CaptureFormat",   "BattleSpeed"};
  // The value at index i is stored as 1000 + i, so AdvCacheStand, at index 13, gets 1013. Two
  // settings swapped in the reader would show up as well as a missing one.
  int32_t next = 1000;
  for (const char* name : names)
    ASSERT_TRUE(RegWriteDword("main", name, static_cast<uint32_t>(next++)));
  // Values read by later start-up steps are left alone here.
  ASSERT_TRUE(RegWriteDword("main", "ConnectNetwork", 0));
  ASSERT_TRUE(RegWriteDword("main", "TextureFilterMin", 3));

  ReadMainSettings();
  // A reference to the global, so the checks after ReadTextureFilterSettings see what that call
  // changed.
  const MainSettings& s = Settings;
  // Must list the members in the order of names, because the loop below pairs the two arrays by
  // index. A new setting has to be added to both at the same place.
  const int32_t read[] = {s.MsgSkipUnseen,   s.MsgSkipLowCancel,   s.TextSpeed,
                          s.MsgAutoInterval, s.MsgAutoUnit,        s.MsgAutoNoVoiceToSkip,
                          s.MsgUseRuby,      s.MsgAlreadyColor,    s.MsgBtnAutoHide,
                          s.VoiceSkip,       s.VoicePower,         s.MusicDevice,
                          s.AdvEffectEnable, s.AdvCacheStand,      s.LimitDifferenceCG,
                          s.PauseInactive,   s.MovieSkip,          s.EvrMode,
                          s.HSceneSkip,      s.ShadowEnable,       s.GlareEnable,
                          s.BumpEnable,      s.ReflectLevel,       s.BalloonEnable,
                          s.BalloonTime,     s.CursorAutoMove,     s.CursorSpeed,
                          s.CursorImage,     s.WindowDisguiseType, s.FullScreenDisguiseType,
                          s.CaptureFormat,   s.BattleSpeed};
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(read[i], 1000 + static_cast<int32_t>(i)) << names[i];
  // Both were stored with other values, so finding the defaults shows that ReadMainSettings passes
  // them by.
  EXPECT_EQ(s.ConnectNetwork, 1);
  EXPECT_EQ(s.TextureFilterMin, 1);
  ReadTextureFilterSettings();
  EXPECT_EQ(s.TextureFilterMin, 3);
  // Nothing is stored for this one, so the read leaves its default in place.
  EXPECT_EQ(s.TextureFilterMag, 1);
}

TEST_F(SettingsTest, VolumeRulesAndLevelsAtStart) {
  // A channel volume above 100 is turned down and not clamped: 150 leaves the default 95. The 101
  // below tests the first value past the limit.
  ASSERT_TRUE(RegWriteDword("main", "SoundVolume", 150));
  ASSERT_TRUE(RegWriteDword("main", "MusicVolume", 101));
  ASSERT_TRUE(RegWriteDword("main", "VoiceVolume", 500));
  ASSERT_TRUE(RegWriteDword("main", "MasterVolume", 50));
  ReadMainSettings();
  EXPECT_EQ(Settings.SoundVolume, 95);
  EXPECT_EQ(Settings.MusicVolume, 55);
  EXPECT_EQ(Settings.VoiceVolume, 100);
  EXPECT_EQ(Settings.MasterVolume, 50);
  // Music is linear: 50 x 55 = 2750 out of 10000.
  EXPECT_EQ(MusicLevel, 2750);
  EXPECT_EQ(SeLevel, 10000 - 1073);  // 0.475: 3320 x log10 = -1073.3
  // Half volume: 3320 x log10(0.5) = -999.4, cut to -999.
  EXPECT_EQ(VoiceLevel, 10000 - 999);
  EXPECT_EQ(VoiceLevelAtStart, VoiceLevel);

  // A master volume above 100 is kept.
  ASSERT_TRUE(RegWriteDword("main", "MasterVolume", 300));
  ReadMainSettings();
  EXPECT_EQ(Settings.MasterVolume, 300);
}

// The levels are computed from the object passed in, so neither the global nor the store takes
// part.
TEST(SettingsLevelsTest, LevelsFollowVolumesAndMutes) {
  struct Case {
    int32_t master, volume, masterMute, ownMute;
    int32_t music, attenuation;  // ComputeMusicLevel, and ComputeSeLevel / ComputeVoiceLevel
  };
  // Music is the product of both volumes; the other two take 10000 plus the logarithmic loss in
  // hundredths, with fractions cut toward zero: -861.996 counts as -861. For 1 and 1 the product
  // is 1, while 3320 x log10(0.0001) = -13280 falls below the floor and gives 0.
  const Case cases[] = {
      {100, 100, 0, 0, 10000, 10000},
      {100, 55, 0, 0, 5500, 10000 - 861},  // 3320 x log10(0.55) = -861.996
      {100, 0, 0, 0, 0, 0},
      {100, 100, 1, 0, 0, 0},
      {100, 100, 0, 1, 0, 0},
      {300, 100, 0, 0, 10000, 10000},       // above full: clamped
      {100, -5, 0, 0, 0, 0},                // negative: silent
      {INT32_MAX, 55, 0, 0, 10000, 10000},  // no overflow with an unchecked master volume
      {1, 1, 0, 0, 1, 0},                   // 0.0001 is below -10000 hundredths
  };
  for (const Case& c : cases) {
    // Names the row in each failure message, as the checks below do not print the inputs.
    SCOPED_TRACE(::testing::Message()
                 << c.master << " " << c.volume << " " << c.masterMute << c.ownMute);
    MainSettings s;
    s.MasterVolume = c.master, s.MasterMute = c.masterMute;
    // All three channels get the same volume and mute, so one row covers the three functions.
    s.MusicVolume = s.SoundVolume = s.VoiceVolume = c.volume;
    s.MusicMute = s.SoundMute = s.VoiceMute = c.ownMute;
    EXPECT_EQ(ComputeMusicLevel(s), c.music);
    EXPECT_EQ(ComputeSeLevel(s), c.attenuation);
    EXPECT_EQ(ComputeVoiceLevel(s), c.attenuation);
  }
  // Each level has its own mute.
  MainSettings s;
  // Only the sound channel is muted; the others keep the levels of their default volumes, 100 and
  // 55.
  s.SoundMute = 1;
  EXPECT_EQ(ComputeSeLevel(s), 0);
  EXPECT_EQ(ComputeVoiceLevel(s), 10000);
  EXPECT_EQ(ComputeMusicLevel(s), 5500);
}

TEST_F(SettingsTest, WindowColourFromEitherForm) {
  // 16 bytes of HSV give the ARGB word.
  const int32_t hsv[4] = {120, 255, 255, 255};
  ASSERT_TRUE(RegWriteValue("main", "WndColorHSV", REG_BINARY, hsv, 16));
  // A different colour in the other form, to show that the HSV value wins when both can be read.
  ASSERT_TRUE(RegWriteDword("main", "WndColor", 0x12345678));
  ReadMainSettings();
  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{120, 255, 255, 255}));
  EXPECT_EQ(Settings.WndColor, 0xFF00FF00u);

  // A DWORD under the HSV name is 4 bytes, not 16: the ARGB word is used instead.
  Settings = MainSettings();
  ASSERT_TRUE(RegWriteDword("main", "WndColorHSV", 5));
  // Blue at full strength, which converts back to a hue of 240.
  ASSERT_TRUE(RegWriteDword("main", "WndColor", 0xFF0000FF));
  ReadMainSettings();
  EXPECT_EQ(Settings.WndColor, 0xFF0000FFu);
  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{240, 255, 255, 255}));

  // Neither stored: the defaults stay consistent.
  ASSERT_TRUE(RegDeleteMainValue("WndColorHSV"));
  ASSERT_TRUE(RegDeleteMainValue("WndColor"));
  // The reads above left blue in the global, and a read that finds nothing stored keeps what is
  // there, so the defaults have to be put back first.
  Settings = MainSettings();
  ReadMainSettings();
  EXPECT_EQ(Settings.WndColor, 0x96FFFFFFu);
  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{0, 0, 255, 150}));

  // Components out of range are brought into the sliders' ranges.
  const int32_t wild[4] = {-20, 999, 300, -1};
  ASSERT_TRUE(RegWriteValue("main", "WndColorHSV", REG_BINARY, wild, 16));
  ReadMainSettings();
  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{0, 255, 255, 0}));
  EXPECT_EQ(Settings.WndColor, 0x00FF0000u);
}

TEST(SettingsFilterTest, FilterFromSettingAndIntPow2) {
  struct Case {
    int32_t setting;
    uint32_t filter, anisotropy;
  };
  // From 2 on the anisotropy is 2 to the power of setting - 1: 2 gives 2, 3 gives 4, 5 gives 16.
  // Setting 40 would need 2^39 and stops at the largest signed value. Point and linear filtering
  // report 1.
  const Case cases[] = {
      {0, kTextureFilterPoint, 1},
      {1, kTextureFilterLinear, 1},
      {2, kTextureFilterAnisotropic, 2},
      {3, kTextureFilterAnisotropic, 4},
      {5, kTextureFilterAnisotropic, 16},
      {-3, kTextureFilterPoint, 1},
      {40, kTextureFilterAnisotropic, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    // Starts at 0, which no row expects, so a call that leaves the output unwritten fails.
    uint32_t anisotropy = 0;
    EXPECT_EQ(FilterFromSetting(c.setting, &anisotropy), c.filter) << c.setting;
    EXPECT_EQ(anisotropy, c.anisotropy) << c.setting;
  }
  // A negative exponent gives 0, as a whole number cannot hold the fraction. 30 is the last
  // exponent that fits; from 31 on the result stays at INT32_MAX.
  const std::pair<int32_t, int32_t> powers[] = {{-1, 0},         {-30, 0},         {0, 1},
                                                {1, 2},          {10, 1024},       {30, 1 << 30},
                                                {31, INT32_MAX}, {1000, INT32_MAX}};
  for (const auto& [e, power] : powers) EXPECT_EQ(IntPow2(e), power) << e;
}
