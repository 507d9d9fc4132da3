// Voice groups: the words read from and stored in section "voice", the volume a voice plays at,
// when a group counts as heard, and the samples the settings page plays.
#include "tests/scenario/voice_fixture.h"

namespace {

using voice_test::StoredWord;
using voice_test::VoiceFixture;

constexpr int32_t kOrvekLabel = 1230;  // group 0, male
constexpr int32_t kVessaLabel = 1226;  // group 6, female

// The word in memory, as opposed to StoredWord, which reads the registry. The two can differ until
// the settings are loaded again.
uint32_t Word(int group) { return VoiceGroupWords()[group]; }

// Each test starts with section "voice" cleared and loaded, so the words begin at 0. A test that
// writes words to the registry has to call LoadVoiceSettings before they count.
class VoiceGroups : public VoiceFixture {};

TEST_F(VoiceGroups, TableHasFiveMaleThenFiveFemaleGroupsAndAClosingRow) {
  for (int group = 0; group < kVoiceGroupCount; ++group) {
    EXPECT_EQ(VoiceGroupTable[group].female, group >= 5 ? 1 : 0) << group;
    EXPECT_NE(VoiceGroupTable[group].button, 0) << group;
  }
  EXPECT_STREQ(VoiceGroupTable[4].registryName, "MENS");
  EXPECT_STREQ(VoiceGroupTable[9].registryName, "LADIES");
  // The table has one row more than kVoiceGroupCount; its button of 0 marks the end, which is why
  // no real group may have 0 there.
  EXPECT_EQ(VoiceGroupTable[kVoiceGroupCount].button, 0);
}

TEST_F(VoiceGroups, SettingsPageWordClampsVolumeAndFollowsTheMasterSwitch) {
  // Nothing is loaded after this write, so the bit expected below shows that setting a volume
  // looks up the master switch itself. 150 is clamped to 100 and joined with the master bit.
  RegWriteDword("voice", "female", 0);
  SetVoiceGroupVolume(150, kVessaLabel, true);
  EXPECT_EQ(Word(6), 100u | kVoiceGroupSexOff);
  SetVoiceGroupVolume(-5, kOrvekLabel, false);  // "male" absent counts as on
  // -5 is clamped to 0, which leaves the group's own off bit alone in the word.
  EXPECT_EQ(Word(0), kVoiceGroupOff);
  SetVoiceGroupVolume(40, 9999, true);  // no such label: nothing changes
  EXPECT_EQ(Word(0), kVoiceGroupOff);
  // An unknown label must not end up in the slot of the closing row either.
  EXPECT_EQ(Word(kVoiceGroupCount), 0u);
  uint32_t stored = 0;
  EXPECT_FALSE(StoredWord("VESSA", &stored)) << "the page's word is not written here";
}

TEST_F(VoiceGroups, LoadingReadsStoredWordsAndRecomputesTheMasterBit) {
  RegWriteDword("voice", "male", 0);
  RegWriteDword("voice", "KESTOV", 50 | kVoiceGroupOff);
  RegWriteDword("voice", "TAVI", 70 | kVoiceGroupSexOff);  // "female" is on again: the bit goes
  LoadVoiceSettings();
  // The group's own off bit comes from the stored word, while the master bit is worked out afresh
  // from the switch: 50 with the off bit gains the master bit because "male" is 0.
  EXPECT_EQ(Word(2), 50u | kVoiceGroupOff | kVoiceGroupSexOff);
  EXPECT_EQ(Word(8), 70u);
  EXPECT_EQ(Word(5), 0u);                 // never stored: never heard
  EXPECT_EQ(Word(4), kVoiceGroupSexOff);  // "MENS" follows "male" even when not stored
}

TEST_F(VoiceGroups, VolumeFollowsTheGroupOfTheNameInAnyCase) {
  RegWriteDword("voice", "ORVEK", 80);
  RegWriteDword("voice", "VESSA", 30 | kVoiceGroupOff);
  LoadVoiceSettings();
  // The first two letters pick the group, whatever their case. A stored 80 comes back as 80, 30
  // with the off bit as 0, and a leading underscore gives 100 without any group.
  struct Case {
    const char* name;
    int32_t volume;
  } const cases[] = {
      {"Ov0001", 80}, {"ov0001", 80}, {"OV0001", 80}, {"Vs0001", 0},  // switched off
      {"Xx0001", 0},                                                  // no group: word 0
      {"", 0},        {nullptr, 0},   {"_bell", 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetVoiceVolume(c.name, false), c.volume) << (c.name ? c.name : "null");
}

TEST_F(VoiceGroups, UnderscoreNamesPlayFullAndMarkNothing) {
  RegWriteDword("voice", "male", 0);
  LoadVoiceSettings();
  // The letters after the underscore are those of a male group and recording is asked for, so a
  // lookup that skipped the underscore would give 0, store a word or leave a sample.
  EXPECT_EQ(GetVoiceVolume("_Ov0001", true), 100) << "before the master switches";
  uint32_t stored = 0;
  for (int group = 0; group < kVoiceGroupCount; ++group)
    EXPECT_FALSE(StoredWord(VoiceGroupTable[group].registryName, &stored)) << group;
  std::string sample;
  EXPECT_FALSE(GetVoiceSample(0, sample));
}

TEST_F(VoiceGroups, MaleSwitchOffSilencesTheFiveMaleGroups) {
  RegWriteDword("voice", "male", 0);
  LoadVoiceSettings();
  // No word was stored for these groups. A first ask gives a group volume 100, so the female ones
  // below play at full, while the master bit still forces 0 here.
  for (const char* name : {"Ov1", "Bt1", "Kv1", "Dh1", "Me1"})
    EXPECT_EQ(GetVoiceVolume(name, true), 0) << name;
  for (const char* name : {"Zd1", "Vs1", "Rn1", "Tv1", "La1"})
    EXPECT_EQ(GetVoiceVolume(name, true), 100) << name;
}

TEST_F(VoiceGroups, TheFirstAskOfAGroupStoresItsWordAndMakesItKnown) {
  RegWriteDword("voice", "female", 0);
  LoadVoiceSettings();
  EXPECT_FALSE(IsVoiceGroupKnown("Ov0001")) << "hidden until heard";
  EXPECT_TRUE(IsVoiceGroupKnown("Me0001")) << "the others' row is never hidden";
  EXPECT_TRUE(IsVoiceGroupKnown("Qq0001")) << "no group";

  // The word was 0, never heard; this ask turns it into 100 and writes it to the registry at once,
  // and that makes the group known.
  EXPECT_EQ(GetVoiceVolume("Ov0001", false), 100);
  uint32_t stored = 0;
  ASSERT_TRUE(StoredWord("ORVEK", &stored));
  EXPECT_EQ(stored, 100u);
  EXPECT_TRUE(IsVoiceGroupKnown("ov0002"));

  EXPECT_EQ(GetVoiceVolume("Rn0001", false), 0) << "its master switch is off";
  ASSERT_TRUE(StoredWord("RENSA", &stored));
  // The volume kept is 100 although the ask returned 0: the master switch is a separate bit, so
  // the volume is there when the switch goes on again.
  EXPECT_EQ(stored, 100u | kVoiceGroupSexOff);

  RegWriteDword("voice", "ORVEK", 20);  // a later page setting is not overwritten by the next ask
  // Setting the volume changes only the word in memory, so the registry is written separately
  // above. The word is then 20, not 0, and the next ask does not count as a first one.
  SetVoiceGroupVolume(20, kOrvekLabel, true);
  EXPECT_EQ(GetVoiceVolume("Ov0003", false), 20);
}

TEST_F(VoiceGroups, NoVoiceVolumeOrAStarNameIsSilentButStillHeard) {
  VoiceLevel = 0;
  // The result is 0, yet the group's word must be stored: being heard does not depend on whether
  // sound comes out.
  EXPECT_EQ(GetVoiceVolume("Tv0001", true), 0);
  uint32_t stored = 0;
  EXPECT_TRUE(StoredWord("TAVI", &stored));
  VoiceLevel = 10000;
  EXPECT_EQ(GetVoiceVolume("*Tv0001", true), 0);
}

TEST_F(VoiceGroups, SamplesAreTheLastRecordedNamesAndSurviveTheProgramEnd) {
  GetVoiceVolume("Bt0001", true);
  GetVoiceVolume("bt0002", true);
  // With false as second argument the name is not kept as a sample, so group 5 has none, and the
  // failed lookup below also empties the string left from group 1.
  GetVoiceVolume("Zd0009", false);  // not recorded
  std::string sample;
  ASSERT_TRUE(GetVoiceSample(1, sample));
  EXPECT_EQ(sample, "bt0002");
  EXPECT_FALSE(GetVoiceSample(5, sample));
  EXPECT_EQ(sample, "");

  SaveVoiceSamples();
  char stored[64] = {};
  ASSERT_TRUE(RegReadValue("voice", "S_BRANTEL", stored, sizeof stored));
  EXPECT_STREQ(stored, "bt0002");
  ASSERT_TRUE(GetVoiceSample(1, sample)) << "read again from the store";
  EXPECT_EQ(sample, "bt0002");
}

TEST_F(VoiceGroups, StoredSamplesUpTo1024BytesAreRead) {
  // With its terminating null this name takes exactly 1024 bytes, and the next one 1025, one too
  // many.
  const std::string longest(1023, 'a');
  const std::string tooLong(1024, 'b');
  RegWriteValue("voice", "S_ORVEK", REG_SZ, longest.c_str(), 0);
  RegWriteValue("voice", "S_BRANTEL", REG_SZ, tooLong.c_str(), 0);
  RegWriteValue("voice", "S_KESTOV", REG_SZ, "", 0);
  std::string sample;
  ASSERT_TRUE(GetVoiceSample(0, sample));
  EXPECT_EQ(sample, longest);
  EXPECT_FALSE(GetVoiceSample(1, sample)) << "larger than the buffer: not read";
  EXPECT_FALSE(GetVoiceSample(2, sample)) << "empty: no sample";
}

}  // namespace
