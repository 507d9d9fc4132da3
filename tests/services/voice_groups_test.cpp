// Voice group words: the volume clamp and the off and sex-off bits, as set from the settings page
// and as read back from section "voice".
#include <gtest/gtest.h>

#include <cstring>

#include "platform/registry/registry.h"
#include "services/scenario.h"

namespace {

constexpr int32_t kOrvekButton = 1230;  // group 0, male
constexpr int32_t kVessaButton = 1226;  // group 6, female

void WriteVoiceDword(const char* name, uint32_t value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\BrenlowWorks\\corvalis_plus\\voice", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const uint8_t*>(&value), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void DeleteVoiceValue(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\BrenlowWorks\\corvalis_plus\\voice", 0,
                    KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueA(key, name);
  RegCloseKey(key);
}

class VoiceGroups : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"male", "female", "KESTOV", "TAVI"}) DeleteVoiceValue(name);
  }
  static uint32_t Word(int group) { return ScenarioServices().VoiceGroupState()[group]; }
};

TEST_F(VoiceGroups, TableHasFiveMaleThenFiveFemaleGroupsAndAClosingRow) {
  for (int group = 0; group < kVoiceGroupCount; ++group) {
    EXPECT_EQ(VoiceGroupTable[group].female, group >= 5 ? 1 : 0) << group;
    EXPECT_NE(VoiceGroupTable[group].button, 0) << group;
  }
  EXPECT_STREQ(VoiceGroupTable[4].registryName, "MENS");
  EXPECT_STREQ(VoiceGroupTable[9].registryName, "LADIES");
  EXPECT_EQ(VoiceGroupTable[kVoiceGroupCount].button, 0);
}

TEST_F(VoiceGroups, SettingsPageWordClampsVolumeAndFollowsTheSexSwitch) {
  WriteVoiceDword("female", 0);
  ScenarioServices().SetVoiceGroupVolume(150, kVessaButton, true);
  EXPECT_EQ(Word(6), 100u | kVoiceGroupSexOff);
  ScenarioServices().SetVoiceGroupVolume(-5, kOrvekButton, false);  // "male" absent counts as on
  EXPECT_EQ(Word(0), kVoiceGroupOff);
  ScenarioServices().SetVoiceGroupVolume(40, 9999, true);  // no such button: nothing changes
  EXPECT_EQ(Word(0), kVoiceGroupOff);
  EXPECT_EQ(Word(kVoiceGroupCount), 0u);
}

TEST_F(VoiceGroups, LoadingReadsStoredWordsAndRecomputesTheSexBit) {
  WriteVoiceDword("male", 0);
  WriteVoiceDword("KESTOV", 50 | kVoiceGroupOff);
  WriteVoiceDword("TAVI", 70 | kVoiceGroupSexOff);  // "female" is on again: the bit goes
  ScenarioServices().LoadVoiceTable();
  EXPECT_EQ(Word(2), 50u | kVoiceGroupOff | kVoiceGroupSexOff);
  EXPECT_EQ(Word(8), 70u);
  EXPECT_EQ(Word(5), 0u);                 // never stored: never heard
  EXPECT_EQ(Word(4), kVoiceGroupSexOff);  // "MENS" follows "male" even when not stored
}

}  // namespace
