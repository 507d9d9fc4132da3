// Take-over summaries: which of the earlier game's saves and of this game's may cross, read from
// their variables with the continue bit of their own game and the guild rank thresholds.
#include <functional>
#include <optional>

#include "saveload/takeover.h"
#include "tests/saveload/earlier_folder_fixture.h"

namespace save_test {
namespace {

using TakeoverSummary = EarlierFolderFixture;

struct Variables {
  std::optional<int32_t> difficulty, continueFlag, guildRank;
};

// A save under the key whose body holds just these variables.
void WriteSaveWith(PathKey key, int32_t slot, const Variables& v) {
  ClearScriptVars();
  if (v.difficulty) SetScriptVar("Difficulty", *v.difficulty);
  if (v.continueFlag) SetScriptVar("ContinueFlag", *v.continueFlag);
  if (v.guildRank) SetScriptVar("GuildRank", *v.guildRank);
  ASSERT_TRUE(WriteSaveFile(SlotFileName(key, slot), MakeSave("save")));
  ClearScriptVars();
}

TEST_F(TakeoverSummary, VariablesDecideWhatMayCross) {
  struct Case {
    const char* what;
    PathKey key;
    Variables variables;
    takeover_summary_t expected;
    bool eligible;
  };
  constexpr PathKey kEarlier = PathKey::kEarlierSave;
  constexpr PathKey kOwn = PathKey::kSave;
  const Case cases[] = {
      {"none of the three: difficulty 0 passes, rank 0 misses",
       kEarlier,
       {},
       {true, true, false, false},
       false},
      {"negative difficulty", kEarlier, {-1, 1, 99}, {true, false, true, true}, false},
      {"earlier game: bit 0 continues", kEarlier, {0, 1, 0}, {true, true, true, false}, true},
      {"earlier game: bit 1 does not", kEarlier, {0, 2, 0}, {true, true, false, false}, false},
      {"this game: bit 1 continues", kOwn, {0, 2, 0}, {true, true, true, false}, true},
      {"this game: bit 0 does not", kOwn, {0, 1, 0}, {true, true, false, false}, false},
      {"earlier rank 9 misses 10", kEarlier, {2, 0, 9}, {true, true, false, false}, false},
      {"earlier rank 10 reaches 10", kEarlier, {2, 0, 10}, {true, true, false, true}, true},
      {"own rank 15 misses 16", kOwn, {2, 0, 15}, {true, true, false, false}, false},
      {"own rank 16 reaches 16", kOwn, {2, 0, 16}, {true, true, false, true}, true},
      {"a negative rank compares signed", kOwn, {0, 0, -20}, {true, true, false, false}, false},
  };
  for (const Case& c : cases) {
    WriteSaveWith(c.key, 3, c.variables);
    const int32_t threshold =
        c.key == kEarlier ? kEarlierGuildRankThreshold : kOwnGuildRankThreshold;
    const takeover_summary_t summary = read_takeover_summary(3, c.key, threshold);
    EXPECT_EQ(summary.readable, c.expected.readable) << c.what;
    EXPECT_EQ(summary.difficulty_not_negative, c.expected.difficulty_not_negative) << c.what;
    EXPECT_EQ(summary.continue_bit, c.expected.continue_bit) << c.what;
    EXPECT_EQ(summary.guild_rank_reached, c.expected.guild_rank_reached) << c.what;
    EXPECT_EQ(is_takeover_eligible(summary), c.eligible) << c.what;
  }
}

TEST_F(TakeoverSummary, UnreadableSavesGiveNothing) {
  WriteSaveWith(PathKey::kEarlierSave, 4, {0, 1, 20});
  const std::string disk = EarlierDisk(4);
  Bytes file = ReadDisk(disk);

  struct Case {
    const char* what;
    std::function<void()> damage;
    int32_t slot;
  };
  const Case cases[] = {
      {"missing", [] {}, 5},
      {"no such slot", [] {}, 110},
      {"cut short", [&] { WriteDisk(disk, Bytes(file.begin(), file.begin() + 20)); }, 4},
      {"variables refused",
       [&] {
         SaveData save;
         ASSERT_TRUE(ParseSaveFile(file.data(), file.size(), &save));
         save.body[0] = 'X';
         ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kEarlierSave, 4), save));
       },
       4},
  };
  for (const Case& c : cases) {
    c.damage();
    const takeover_summary_t summary =
        read_takeover_summary(c.slot, PathKey::kEarlierSave, kEarlierGuildRankThreshold);
    EXPECT_FALSE(summary.readable || summary.difficulty_not_negative || summary.continue_bit ||
                 summary.guild_rank_reached)
        << c.what;
  }
}

TEST(FindScriptVarInt, TheLowWordOrZero) {
  ScriptVarTable variables;
  variables["GuildRank"] = {0xFFFFFFF6u, 0x12345678u};
  EXPECT_EQ(find_script_var_int("GuildRank", variables), -10);
  EXPECT_EQ(find_script_var_int("Difficulty", variables), 0);
}

}  // namespace
}  // namespace save_test
