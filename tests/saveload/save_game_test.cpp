// Save points, slot writes, the global flags and loading: what each captures, writes and restores,
// and a load that fails at any stage leaving the game as it was.
#include <set>
#include <string>

#include "guild/guild_state.h"
#include "guild/install_guild.h"
#include "platform/fs/file_time.h"
#include "saveload/global_flags.h"
#include "saveload/install_saveload_services.h"
#include "saveload/save_capture.h"
#include "saveload/save_load.h"
#include "saveload/save_write.h"
#include "saveload/slot_table.h"
#include "scenario/save_point_commands.h"
#include "scenario/scenario_process.h"
#include "scenario/switches.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "services/guild_hall.h"
#include "services/scenario.h"
#include "tests/saveload/save_fixture.h"

namespace save_test {
namespace {

constexpr int32_t kSave = 40400;
constexpr int32_t kLoad = 40200;

class SaveGame : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    WriteScript("_global", "function reload() end");
    WriteScript("story",
                "function _story_exist_(label) return true end\n"
                "function _story_jump_(label) end\n"
                "function _story_loop_(label) return nil end\n");
  }
  void TearDown() override {
    if (guildInstalled_) {
      pellix::TheGuild() = {};
      GuildHallServices() = interimGuild_;
    }
    DestroyScriptManager();
    SaveFixture::TearDown();
  }
  // A save point in "story" at "top" with the variable "V" set to v.
  static void SavePointWith(int32_t v, const char* label = "label", const char* title = nullptr) {
    ASSERT_TRUE(ExecScript("story", "top"));
    SetScriptVar("V", v);
    ASSERT_EQ(PushGameData(label, title, false), 0);
  }
  // The guild's own services over a guild of `maps` maps, the first the studio (tag 1, map 210)
  // with the player in it; the interim services come back at the end of the test.
  pellix::GuildState& GuildWithStudio(size_t maps) {
    interimGuild_ = GuildHallServices();
    guildInstalled_ = true;
    InstallGuildServices();
    pellix::GuildState& guild = pellix::TheGuild();
    guild = {};
    guild.maps.resize(maps);
    guild.maps[0].record.mapTag = 1;
    guild.maps[0].record.mapId = 210;
    guild.currentMapTag = 1;
    return guild;
  }

 private:
  guild_hall_services interimGuild_{};
  bool guildInstalled_ = false;
};

TEST_F(SaveGame, ASavePointTakesLabelScriptAndTitle) {
  ASSERT_TRUE(ExecScript("story", "top"));
  ASSERT_EQ(PushGameData("first", nullptr, false), 0);
  const SaveHeader& header = CurrentSaveData().header;
  EXPECT_EQ(header.size, 136u);
  EXPECT_EQ(header.version, 3u);
  EXPECT_EQ(HeaderText(header.label), "first");
  EXPECT_EQ(HeaderText(header.script), "story");
  EXPECT_EQ(HeaderText(header.title), "top") << "the top frame's label";
  ASSERT_EQ(CurrentSaveData().sections.size(), 3u);
  EXPECT_EQ(CurrentSaveData().sections[1].size, 20u + 120u) << "an empty guild's blocks";

  for (const char* kept : {"*star", ""}) {
    ASSERT_EQ(PushGameData(kept, "resume", false), 0);
    EXPECT_EQ(HeaderText(CurrentSaveData().header.label), "first") << kept;
    EXPECT_EQ(HeaderText(CurrentSaveData().header.title), "resume");
  }
  const SaveData before = CurrentSaveData();
  EXPECT_EQ(PushGameData("x", std::string(32, 't').c_str(), false), 3);
  EXPECT_NE(log_.find("title too long"), std::string::npos);
  EXPECT_EQ(CurrentSaveData().body, before.body) << "a failed capture changes nothing";
  EXPECT_EQ(HeaderText(CurrentSaveData().header.label), "first");
}

TEST_F(SaveGame, ReCaptureKeepsTheSavePointsVariablesButNotBeforeOne) {
  ASSERT_TRUE(ExecScript("story", "top"));
  SetScriptVar("V", 1);
  ASSERT_EQ(PushGameData(nullptr, nullptr, false), 0);
  EXPECT_EQ(CurrentSaveData().header.size, 0u) << "no save point: the header stays zeroed";
  EXPECT_EQ(SaveGameData(kSave + 1, false, false), 2) << "nothing to save yet";
  EXPECT_NE(log_.find("No save point."), std::string::npos);

  SavePointWith(2);
  const Bytes variables(CurrentSaveData().body.begin(),
                        CurrentSaveData().body.begin() + CurrentSaveData().sections[0].size);
  SetScriptVar("V", 3);
  ASSERT_EQ(PushGameData(nullptr, nullptr, false), 0);
  EXPECT_EQ(Bytes(CurrentSaveData().body.begin(),
                  CurrentSaveData().body.begin() + CurrentSaveData().sections[0].size),
            variables);
  EXPECT_EQ(CurrentSaveData().sections.size(), 3u);
}

TEST_F(SaveGame, OrdinarySlotsAskBeforeOverwriting) {
  SavePointWith(1, "new");
  EXPECT_EQ(SaveGameData(39999, true, false), 4);
  EXPECT_EQ(SaveGameData(kSave + 110, true, false), 4);
  WriteSlot(4, "old");
  EXPECT_EQ(SaveGameData(kSave + 4, false, false), 5);
  boxAnswer_ = 2;  // Cancel
  EXPECT_EQ(SaveGameData(kSave + 4, true, false), 5);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("005"), std::string::npos);
  EXPECT_EQ(HeaderText(SlotTable()[4].header.label), "old");
  boxAnswer_ = 1;
  EXPECT_EQ(SaveGameData(kSave + 4, true, false), 0);
  EXPECT_EQ(boxes_.size(), 3u) << "asked, then told it was saved";
  EXPECT_EQ(HeaderText(SlotTable()[4].header.label), "new");
  const auto before = platform::SystemTimeAsFileTime();
  EXPECT_EQ(SaveGameData(kSave + 4, false, true), 0) << "forced";
  EXPECT_EQ(boxes_.size(), 3u);
  // The slot shows the system time of the save.
  EXPECT_GE(SlotTable()[4].time, before);
  EXPECT_LE(SlotTable()[4].time, platform::SystemTimeAsFileTime());
}

TEST_F(SaveGame, AutomaticSavesRotateSilentlyAndRefreshTheGlobalFile) {
  WriteSlot(109, "a", 5000);
  WriteSlot(100, "b", 5000);
  WriteSlot(101, "c", 5000);
  WriteSlot(102, "d", 100);
  ASSERT_TRUE(ExecScript("story", "top"));
  SetScriptVar("SystemFlag", 7);
  ASSERT_EQ(PushGameData("auto", nullptr, true), 0);
  EXPECT_EQ(LastAutoSlot(), 102);
  EXPECT_EQ(HeaderText(SlotTable()[102].header.label), "auto");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ReadDisk(SlotDisk(kGlobalSaveNumber)), ReadDisk(SlotDisk(102)));
  for (int i = 0; i < 8; ++i) ASSERT_EQ(PushGameData("auto", nullptr, true), 0);
  EXPECT_EQ(LastAutoSlot(), 100) << "109 wraps to 100";

  SetScriptVar("SystemFlag", 0);
  SetScriptVar("CompleteFlag", 9);
  EXPECT_TRUE(RestoreGlobalFlags());
  EXPECT_EQ(GetScriptVar("SystemFlag"), 7);
  EXPECT_EQ(GetScriptVar("CompleteFlag"), 0) << "missing in the global file: the zero value";

  std::filesystem::remove(SlotDisk(kGlobalSaveNumber));
  SetScriptVar("SystemFlag", 3);
  EXPECT_FALSE(RestoreGlobalFlags());
  EXPECT_EQ(GetScriptVar("SystemFlag"), 3);
}

TEST_F(SaveGame, NoSlotSaveOrGlobalFileIsEverHalfWritten) {
  SavePointWith(1, "before");
  ASSERT_EQ(SaveGameData(kSave + 100, false, false), 0);
  ASSERT_EQ(SaveGameData(kSave + 3, false, false), 0);
  const Bytes slot = ReadDisk(SlotDisk(3));
  const Bytes autoSlot = ReadDisk(SlotDisk(100));
  const Bytes global = ReadDisk(SlotDisk(kGlobalSaveNumber));
  SavePointWith(2, "after");
  for (int n = 1; n <= 3; ++n) {
    int steps = 0;
    platform::SetFileFaultHook([&steps, n](platform::FileStep) { return ++steps == n; });
    EXPECT_EQ(SaveGameData(kSave + 3, false, true), 2) << n;
    EXPECT_EQ(ReadDisk(SlotDisk(3)), slot) << n;
    EXPECT_EQ(HeaderText(SlotTable()[3].header.label), "before");
    steps = 0;
    EXPECT_EQ(SaveGameData(kSave + 100, false, false), 2) << "a failed automatic save says so";
    EXPECT_EQ(ReadDisk(SlotDisk(100)), autoSlot) << n;
    EXPECT_EQ(ReadDisk(SlotDisk(kGlobalSaveNumber)), global) << n;
    EXPECT_EQ(HeaderText(SlotTable()[100].header.label), "before");
  }
  EXPECT_NE(log_.find("saveload:SaveGameData: error. Auto game data save error."),
            std::string::npos);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SaveGame, ALoadRestoresTheVariablesAndResumesAtTheSavedLabel) {
  SavePointWith(5, "saved", "resume");
  ASSERT_EQ(SaveGameData(kSave + 7, false, false), 0);
  SetScriptVar("V", 6);
  EXPECT_EQ(LoadGameData(false, kLoad + 110, false), 4);
  EXPECT_EQ(LoadGameData(false, kLoad + 8, true), 1);
  ASSERT_EQ(boxes_.size(), 1u);
  ASSERT_EQ(LoadGameData(false, kLoad + 7, false), 0);
  EXPECT_EQ(GetScriptVar("V"), 5);
  EXPECT_STREQ(GetCurrentScriptName(), "story");
  EXPECT_STREQ(GetCurrentScriptLabel(), "resume");
  EXPECT_TRUE(CurrentSaveData().sections.empty()) << "a loaded save has no section list";

  // A re-capture after the load keeps the variables the loaded header resumes with.
  SetScriptVar("V", 8);
  ASSERT_EQ(PushGameData(nullptr, nullptr, false), 0);
  EXPECT_EQ(HeaderText(CurrentSaveData().header.label), "saved") << "the loaded header stays";
  EXPECT_EQ(CurrentSaveData().sections.size(), 3u);
  ASSERT_EQ(SaveGameData(kSave + 9, false, false), 0);
  ASSERT_EQ(LoadGameData(false, kLoad + 9, false), 0);
  EXPECT_EQ(GetScriptVar("V"), 5) << "the save point's, not those set since";
}

// In the player's own hall a save takes the variables of its moment: what the hall's screens set
// after the map was built (the stock given, the rank reached) comes back with the player's data.
TEST_F(SaveGame, AHallSaveTakesTheVariablesOfItsMoment) {
  const guild_hall_services interim = GuildHallServices();
  GuildHallServices().IsOwnHallBuilt = [] { return true; };
  ASSERT_TRUE(ExecScript("story", "top"));
  EXPECT_EQ(CaptureOwnHallNow(), 3) << "no save point yet";
  SavePointWith(5, "hall");
  SetScriptVar("V", 6);
  ASSERT_EQ(SaveGameData(kSave + 7, false, false), 0);
  SetScriptVar("V", 7);
  ASSERT_EQ(LoadGameData(false, kLoad + 7, false), 0);
  EXPECT_EQ(GetScriptVar("V"), 6);
  EXPECT_EQ(HeaderText(CurrentSaveData().header.label), "hall");
  GuildHallServices() = interim;
}

TEST_F(SaveGame, ALoadThatFailsAtAnyStageLeavesTheGameAsItWas) {
  SavePointWith(5, "saved");
  ASSERT_EQ(SaveGameData(kSave + 7, false, false), 0);
  const SaveData good = CurrentSaveData();
  struct Case {
    const char* what;
    std::function<void(SaveData&)> damage;
    int32_t result;
  };
  const Case cases[] = {
      {"no body", [](SaveData& s) { s.body.clear(); }, 1},
      {"variables past the end", [](SaveData& s) { s.body[8] = 0xFF; }, 1},
      {"bad variables", [](SaveData& s) { s.body[0] = 'X'; }, 3},
      {"guild block cut", [](SaveData& s) { s.body.resize(s.sections[1].offset + 10); }, 3},
      {"player data cut", [](SaveData& s) { s.body.resize(s.body.size() - 1); }, 3},
      {"replay past its end", [](SaveData& s) { s.replay = {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}; },
       1},
      {"refused script", [](SaveData& s) { SetHeaderText(s.header.script, "..\\story"); }, 3},
      {"missing script", [](SaveData& s) { SetHeaderText(s.header.script, "nowhere"); }, 3},
      // The file is found whatever its case, but the module's functions carry the case it has.
      {"script named in another case", [](SaveData& s) { SetHeaderText(s.header.script, "Story"); },
       3},
      {"script that does not compile", [](SaveData& s) { SetHeaderText(s.header.script, "picky"); },
       3},
      {"script without its loop", [](SaveData& s) { SetHeaderText(s.header.script, "half"); }, 3},
      // Checked without running it: its top level would set a variable and include a module.
      {"script that would change the game without its loop",
       [](SaveData& s) { SetHeaderText(s.header.script, "meddler"); }, 3},
  };
  WriteScript("picky", "this is no script");
  WriteScript("half", "function _half_jump_(label) end\n");
  WriteScript("meddler",
              "SetVar('V', 77)\n"
              "_include('other')\n"
              "function _meddler_jump_(label) end\n");
  WriteScript("other", "SetVar('V', 78)\n");
  for (const Case& c : cases) {
    SaveData damaged = good;
    c.damage(damaged);
    ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 8), damaged));
    SavePointWith(9, "live");
    const SaveData live = CurrentSaveData();
    const CLuaScripter* manager = ScriptManager();
    const std::set<std::string> loaded = manager->loaded;
    boxes_.clear();
    EXPECT_EQ(LoadGameData(false, kLoad + 8, true), c.result) << c.what;
    EXPECT_EQ(manager->loaded, loaded) << c.what << ": no module loaded into the live scripts";
    EXPECT_EQ(boxes_.size(), 1u) << c.what << ": the player is told";
    EXPECT_EQ(GetScriptVar("V"), 9) << c.what;
    EXPECT_EQ(ScriptManager(), manager) << c.what << ": no reset";
    EXPECT_STREQ(GetCurrentScriptName(), "story") << c.what;
    EXPECT_EQ(ScriptErrorCount(), 0) << c.what << ": the live scripts still run";
    EXPECT_EQ(CurrentSaveData().body, live.body) << c.what;
    EXPECT_EQ(HeaderText(CurrentSaveData().header.label), "live") << c.what;
  }
}

// With the guild's own readers: a save whose layout block is whole but whose player section is
// damaged leaves the guild's maps as they were; the whole save brings back the saved maps.
TEST_F(SaveGame, TheGuildChangesOnlyWhenTheWholeSaveIsApplied) {
  pellix::GuildState& guild = GuildWithStudio(1);
  SavePointWith(5, "saved");
  ASSERT_EQ(SaveGameData(kSave + 7, false, false), 0);
  SaveData damaged = CurrentSaveData();
  damaged.body.resize(damaged.body.size() - 1);
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 8), damaged));

  guild.maps[0].record.mapId = 212;
  guild.currentMapTag = 0;
  EXPECT_EQ(LoadGameData(false, kLoad + 8, false), 3);
  EXPECT_EQ(guild.maps[0].record.mapId, 212);
  EXPECT_EQ(guild.currentMapTag, 0);
  EXPECT_EQ(LoadGameData(false, kLoad + 7, false), 0);
  EXPECT_EQ(guild.maps[0].record.mapId, 210);
  EXPECT_EQ(guild.currentMapTag, 1);
}

// The reset before a new game takes the last game's rooms with its player data: a hall released
// for a battle had left its maps, and the next game's hall stood furnished as the last one's.
TEST_F(SaveGame, TheResetLeavesNoRoomOfTheLastGame) {
  pellix::GuildState& guild = GuildWithStudio(2);
  guild.maps[0].objects.resize(1);
  guild.maps[0].objects[0].fixtureId = 301;
  guild.maps[1].record.mapTag = 2;
  guild.maps[1].record.mapId = 200;
  guild.lastMapTag = 2;
  guild.layoutSlots.push_back(guild.maps);

  ResetScenario();

  EXPECT_TRUE(guild.maps.empty()) << "the next hall is built from the default maps";
  EXPECT_EQ(guild.currentMapTag, 0);
  EXPECT_EQ(guild.lastMapTag, 0);
  EXPECT_TRUE(guild.layoutSlots.empty());
}

TEST_F(SaveGame, AVersionOneSaveResumesWithoutReplay) {
  SaveData old = MakeSave("old", 1);
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 9), old));
  ASSERT_EQ(LoadGameData(false, kLoad + 9, false), 0);
  EXPECT_STREQ(GetCurrentScriptLabel(), "top");
  EXPECT_EQ(CurrentSaveData().header.version, 1u);
}

// Saves of both games are "ZF" blocks of version 1 holding images of versions 1 to 3; any other
// form is refused with a line naming it, and the game stays as it was. A save of an unknown version
// still shows in its slot, so that it is never overwritten unasked.
TEST_F(SaveGame, OnlySavesOfAKnownFormLoad) {
  struct Case {
    uint32_t version;
    int32_t result;
  } cases[] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {4, 1}, {99, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 9), MakeSave("versioned", c.version)));
    SavePointWith(9, "live");
    log_.clear();
    EXPECT_EQ(LoadGameData(false, kLoad + 9, false), c.result) << c.version;
    EXPECT_EQ(HeaderText(CurrentSaveData().header.label), c.result == 0 ? "versioned" : "live")
        << c.version;
    if (c.result == 0) continue;
    EXPECT_EQ(GetScriptVar("V"), 9) << c.version;
    EXPECT_NE(log_.find("holds a save of version " + std::to_string(c.version)), std::string::npos)
        << log_;
  }
  LoadSlotHeaders();
  EXPECT_TRUE(SlotTable()[9].exists) << "the version-99 save keeps its slot";
  EXPECT_EQ(SaveGameData(kSave + 9, false, false), 5) << "and is not overwritten unasked";

  Bytes file = ReadDisk(SlotDisk(9));
  file[1] = 'X';
  WriteDisk(SlotDisk(9), file);
  SavePointWith(9, "live");
  EXPECT_EQ(LoadGameData(false, kLoad + 9, false), 1);
  EXPECT_EQ(GetScriptVar("V"), 9);
  EXPECT_NE(log_.find("not a save file"), std::string::npos) << log_;
}

TEST_F(SaveGame, TheServicesReachTheSaveFiles) {
  const save_menus_services saved = SaveMenusServices();
  InstallSaveLoadServices();
  save_menus_services& services = SaveMenusServices();
  EXPECT_FALSE(services.IsQuickSlotUsed());
  EXPECT_EQ(services.NewestSaveSlot(), 109) << "no automatic save: the next goes to 100";
  ASSERT_TRUE(ExecScript("story", "top"));
  EXPECT_EQ(services.PushGameData("quick", nullptr, true), 0);
  EXPECT_EQ(services.NewestSaveSlot(), 100);
  EXPECT_EQ(services.CurrentSavePoint().label, "quick");
  EXPECT_EQ(services.SaveGameData(kSave, false, false), 0);
  EXPECT_TRUE(services.IsQuickSlotUsed());
  EXPECT_EQ(services.LoadGameData(0, kLoad + 100, false), 0);
  EXPECT_STREQ(GetCurrentScriptLabel(), "top");
  SaveMenusServices() = saved;
}

TEST_F(SaveGame, AScriptsLoadRunsAfterTheScriptAndResumesAtTheSavePoint) {
  const scenario_services savedScenario = ScenarioServices();
  const save_menus_services saved = SaveMenusServices();
  InstallScenarioServices();
  InstallSaveLoadServices();
  WriteScript("loader",
              "function _loader_exist_(label) return true end\n"
              "function _loader_jump_(label) end\n"
              "function _loader_loop_(label)\n"
              "  if label == 'top' then\n"
              "    SetVar('V', 1)\n"
              "    _save('a', 'first', true)\n"
              "    return 'jump', nil, 'second'\n"
              "  elseif label == 'second' then\n"
              "    SetVar('V', 2)\n"
              "    _LoadGameData(GetVar('LOADED'), false)\n"
              "    return 'jump', nil, 'after'\n"
              "  end\n"
              "  return nil\n"
              "end\n");
  struct Case {
    int32_t slot;
    const char* resumedAt;
    int32_t v;
  };
  for (const Case& c : {Case{100, "first", 1}, Case{-1, "first", 1}, Case{12, "after", 2}}) {
    SetScriptVar("LOADED", c.slot);
    ASSERT_TRUE(ExecScript("loader", "top"));
    EXPECT_TRUE(RunScript(*ScriptManager()));
    EXPECT_STREQ(GetCurrentScriptLabel(), "after") << "the script ends its run first";
    RunPendingLoad();
    EXPECT_STREQ(GetCurrentScriptLabel(), c.resumedAt) << c.slot;
    EXPECT_EQ(GetScriptVar("V"), c.v) << c.slot;
  }
  EXPECT_NE(log_.find("slot 12 holds no save"), std::string::npos) << "no slot 12: " << log_;

  // Any other load from inside a running script is refused: the reset would close its state.
  ScenarioServices().LoadSlotNow = [](int32_t slot, bool) {
    EXPECT_EQ(SaveMenusServices().LoadGameData(0, kLoad + slot, false), 5);
  };
  ASSERT_TRUE(ExecScript("loader", "top"));
  EXPECT_TRUE(RunScript(*ScriptManager()));
  EXPECT_NE(log_.find("No load from inside a running script."), std::string::npos) << log_;
  SaveMenusServices() = saved;
  ScenarioServices() = savedScenario;
}

// A script that passes every check but fails in its own jump can only be told of: the reset is done.
TEST_F(SaveGame, AScriptThatFailsInItsJumpIsReported) {
  WriteScript("picky",
              "function _picky_jump_(label) error('no such label') end\n"
              "function _picky_loop_(label) return nil end\n");
  SaveData save = MakeSave("picky");
  SetHeaderText(save.header.script, "picky");
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 12), save));
  EXPECT_EQ(LoadGameData(false, kLoad + 12, true), 3);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_NE(log_.find("did not start at \"top\""), std::string::npos) << log_;
}

// A save whose pages its script never shows again, as one an earlier build made on the title over
// pages the title showed: the replay gives up after the reset, and the load is told as failed. The
// game the load was asked from comes back as a save made then would bring it back; where nothing
// could be saved (the title, a fight) the title comes back.
TEST_F(SaveGame, ASaveWhosePagesCannotBeShownAgainBringsBackTheGameItWasLoadedOver) {
  const scenario_services savedScenario = ScenarioServices();
  InstallScenarioServices();  // the scenario's processes, which the replay runs under
  WriteScript("start",
              "function _start_exist_(label) return label == 'restart' end\n"
              "function _start_jump_(label) end\n"
              "function _start_loop_(label) return nil end\n");
  SaveData save = MakeSave("title");
  save.replay = {1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0};  // seven pages, no answers
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 12), save));
  struct Case {
    bool mayBeSaved;
    const char* script;
    const char* label;
    int32_t v;
    const char* line;
  };
  const Case cases[] = {
      {true, "story", "top", 9, "back to the game the load was asked from"},
      {false, "start", "restart", 0, "back to the title"},
  };
  for (const Case& c : cases) {
    SavePointWith(9, "live");
    SetSystemFlag(1, c.mayBeSaved);
    boxes_.clear();
    log_.clear();
    EXPECT_EQ(LoadGameData(false, kLoad + 12, true), 3);
    EXPECT_EQ(boxes_.size(), 1u) << "the player is told";
    EXPECT_STREQ(GetCurrentScriptName(), c.script);
    EXPECT_STREQ(GetCurrentScriptLabel(), c.label);
    EXPECT_EQ(GetScriptVar("V"), c.v);
    EXPECT_EQ(HeaderText(CurrentSaveData().header.label), c.mayBeSaved ? "live" : "title");
    for (const char* line : {"saveload:LoadGameData: error. the pages saved after \"story\" at "
                             "\"top\" cannot be shown again",
                             c.line})
      EXPECT_NE(log_.find(line), std::string::npos) << line << "\n" << log_;
  }
  ScenarioServices() = savedScenario;
}

}  // namespace
}  // namespace save_test
