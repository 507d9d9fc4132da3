// The housing GLD_ functions from Lua, registered after InstallGuildScriptApi: their place in the
// registration, houses and tags, the tile lock, saved layouts in slots and in files beside the
// program (with names that would leave the data folder refused), harvests and music, and the
// guild's two save blocks through a script's save buffer and positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "guild/housing_harvests.h"
#include "guild/install_guild.h"
#include "guild/layout_block.h"
#include "guild/scene_block.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "script/script_byte_args.h"
#include "tests/guild/housing_fixture.h"
#include "tests/script/script_test_support.h"

namespace housing_test {
namespace {

using namespace pellix;

// An index into ScriptApiSteps(), counted from 0. A step added or removed before the guild's own
// shifts it, and the order test then reads the rows of another step.
constexpr int kGuildFunctionStep = 16;

// Each test starts with a table at (2, 2) in the studio and a plant at (1, 1) in the garden, both
// put down with Place, and with a fresh Lua state that calls the GLD_ functions by name.
class HousingScriptTest : public HousingTest {
 protected:
  // The installed API is copied before InstallGuildScriptApi changes it, so TearDown can put the
  // earlier one back. The Lua state is made only after the install, since the guild functions are
  // registered after it.
  void SetUp() override {
    HousingTest::SetUp();
    saved_ = InstalledGameScriptApi();
    InstallGuildScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
    MakeStudio();
    MakeGarden();
    table_ = Place(studio_, kTable, 2, 2);
    // The garden is still the current map when SetUp ends. A test that works in the studio first
    // sets kStudioTag itself, as MemorySlotsByNumber does before it takes the table away.
    TheGuild().currentMapTag = kGardenTag;
    plant_ = Place(garden_, kPlant, 1, 1);
  }
  // The Lua state goes before the API it was built on is swapped back. Removing the layout file
  // here also covers a test that stopped before its own GLD_ClearMysetFile; where no file was
  // written, remove just returns false.
  void TearDown() override {
    lua_.reset();
    InstalledGameScriptApi() = saved_;
    std::filesystem::remove(platform::ToDiskPath(BuildPath(PathKey::kData, "room")));
    HousingTest::TearDown();
  }
  double Number(const std::string& expression) { return lua_->Number(expression); }
  // Lua gets only the address under the given type name. The object stays the test's and has to
  // outlive every script call that uses the global.
  void SetGlobal(const char* name, void* value, const char* type) {
    tolua_pushusertype(lua_->lua.state, value, type);
    lua_setglobal(lua_->lua.state, name);
  }
  // Gives the record behind a Lua global, or null if the global holds no userdata. The global
  // still refers to the value after the pop, so the pointer can be read afterwards.
  const ScriptBytes* Position(const char* global) {
    lua_State* L = lua_->lua.state;
    lua_getglobal(L, global);
    const auto* bytes = static_cast<const ScriptBytes*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    return bytes;
  }
  bool True(const std::string& expression) { return lua_->Eval(expression)[0].boolean; }
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on to its
  // next line with the failure recorded.
  void Run(const std::string& chunk) { ASSERT_TRUE(lua_->Run(chunk)) << chunk; }

  GameScriptApi saved_{};
  std::unique_ptr<LuaFixtureState> lua_;
  int32_t table_ = 0, plant_ = 0;
};

TEST_F(HousingScriptTest, TheRowsStandInTheGuildStepInTheirOrder) {
  const ScriptApiStep& step = ScriptApiSteps()[kGuildFunctionStep];
  // rows is called below, so a step without a row function has to stop the test here.
  ASSERT_NE(step.rows, nullptr);
  std::vector<std::string> names;
  for (const ScriptRow& row : step.rows()) names.emplace_back(row.name);
  const std::vector<std::string> expected = {
      "GLD_SetEnable",
      "GLD_Release",
      "GLD_ReloadGuild",
      "GLD_Create",
      "GLD_ChangeHouse",
      "GLD_GetHouseID",
      "_GLD_ChangePlayer",
      "GLD_Capture",
      "GLD_Begin",
      "GLD_SetKeyWait",
      "GLD_SetWait",
      "GLD_IsWait",
      "GLD_ResetCamera",
      "GLD_InitCamera",
      "GLD_IsAlterCamera",
      "GLD_LastMapTag",
      "GLD_GetSmokeScale",
      "GLD_TAGtoID",
      "GLD_IsHousingItem",
      "GLD_SetHousingItem",
      "GLD_GetRemovalItemCount",
      "GLD_GetRemovalItem",
      "GLD_IsOwnsChildItem",
      "GLD_IsRemovalItem",
      "GLD_RemovalItem",
      "GLD_SetHousingTile",
      "GLD_RemovalTile",
      "GLD_TileLock",
      "GLD_IsTileLock",
      "ITEM_IsTile",
      "GLD_SetHousingItemID",
      "GLD_SetVisibleHousingItemGrid",
      "GLD_SetVisibleRmoveItemGrid",
      "GLD_SaveMysetMemory",
      "GLD_SaveMysetFile",
      "GLD_LoadMysetMemory",
      "GLD_LoadMysetFile",
      "GLD_CheckMysetMemory",
      "GLD_CheckMysetFile",
      "GLD_IsMysetMemory",
      "GLD_IsMysetFile",
      "GLD_ClearMysetMemory",
      "GLD_ClearMysetFile",
      "GLD_ResetRandomSeeds",
      "GLD_ResetHarvest",
      "GLD_HarvestItem",
      "GLD_SetBgmNo",
      "GLD_GetBgmNo",
      "GLD_IsPlayingBgm",
      "GLD_GetLocalTime",
      "GLD_GetLocalHour",
      "GLD_GetLocalMinute",
  };
  // Comparing the whole lists makes a missing, added or swapped row fail, not only a wrong name.
  EXPECT_EQ(names, expected);
}

TEST_F(HousingScriptTest, HousesTagsTilesAndTheTileLock) {
  EXPECT_EQ(Number("GLD_GetHouseID(1)"), kStudioId);
  EXPECT_EQ(Number("GLD_GetHouseID(9)"), 0);
  EXPECT_EQ(Number("GLD_TAGtoID(" + std::to_string(table_) + ")"), kTable);
  // A tag no object carries gives 0, as a house number without a house does above, and not a
  // script error.
  EXPECT_EQ(Number("GLD_TAGtoID(99)"), 0);
  EXPECT_FALSE(True("GLD_IsOwnsChildItem(" + std::to_string(table_) + ")"));  // no scene yet
  EXPECT_TRUE(True("ITEM_IsTile(36)"));
  EXPECT_FALSE(True("ITEM_IsTile(31)"));
  EXPECT_FALSE(True("ITEM_IsTile(12345)"));
  // A bit other than the lock's is set beforehand. Unlocking has to bring the flags back to
  // exactly 0x80, which fails if the lock is written over the whole word.
  TheGuild().flags = 0x80;
  Run("GLD_TileLock(true)");
  EXPECT_TRUE(True("GLD_IsTileLock()"));
  Run("GLD_TileLock(false)");
  EXPECT_FALSE(True("GLD_IsTileLock()"));
  EXPECT_EQ(TheGuild().flags, 0x80);  // the other bits stay
  EXPECT_TRUE(True("GLD_ChangeHouse(1, 212)"));
  EXPECT_EQ(Number("GLD_GetHouseID(1)"), 212);
  // With the table standing in the studio the stock counts 2, as the last test of this fixture
  // shows; 3 means that changing the house put the table back into stock.
  EXPECT_EQ(Stock(kTable).count, 3);
}

TEST_F(HousingScriptTest, MemorySlotsByNumber) {
  EXPECT_FALSE(True("GLD_IsMysetMemory(-1)"));
  EXPECT_FALSE(True("GLD_LoadMysetMemory(3)"));
  EXPECT_TRUE(True("GLD_SaveMysetMemory(100)"));  // from 100 on: the garden left out
  EXPECT_TRUE(True("GLD_IsMysetMemory(100)"));
  EXPECT_FALSE(True("GLD_IsMysetMemory(99)"));
  // The size is asserted before element 0 is read. One entry, the studio's, shows that the garden
  // was left out of the slot.
  ASSERT_EQ(TheGuild().layoutSlots[100].size(), 1u);
  EXPECT_EQ(TheGuild().layoutSlots[100][0].record.mapTag, kStudioTag);

  TheGuild().currentMapTag = kStudioTag;
  // The table is taken away so that the load has something to bring back: the count of 1 below can
  // only come from the slot.
  RemovePlacedObject(table_, false);
  EXPECT_TRUE(True("GLD_CheckMysetMemory(100)"));
  EXPECT_TRUE(True("GLD_LoadMysetMemory(100)"));  // mode 2: the studio from the slot
  EXPECT_EQ(CountFixture(kStudioTag, kTable), 1);
  EXPECT_EQ(CountFixture(kGardenTag, kPlant), 1);  // the garden kept
  // Nothing was saved under 5000 here. Run fails if the chunk raises an error, so clearing such a
  // slot has to pass quietly.
  Run("GLD_ClearMysetMemory(100) GLD_ClearMysetMemory(5000)");
  EXPECT_FALSE(True("GLD_IsMysetMemory(100)"));
}

TEST_F(HousingScriptTest, LayoutFilesLiveUnderDataBesideTheProgram) {
  EXPECT_TRUE(True("GLD_SaveMysetFile('room', true)"));  // mode 1: the studio left out
  const std::string disk = platform::ToDiskPath(BuildPath(PathKey::kData, "room"));
  EXPECT_TRUE(std::filesystem::exists(disk)) << disk;
  // The 13 characters are the length of "data/room.dat": 5 for "data/" and 8 for "room.dat". The
  // script gave only 'room', so folder and ending are added on the way to the disk.
  EXPECT_EQ(disk.substr(disk.size() - 13), "data/room.dat");
  EXPECT_TRUE(True("GLD_IsMysetFile('room')"));
  RemovePlacedObject(plant_, false);
  EXPECT_TRUE(True("GLD_CheckMysetFile('room')"));
  EXPECT_TRUE(True("GLD_LoadMysetFile('room', true)"));
  EXPECT_EQ(CountFixture(kGardenTag, kPlant), 1);
  Run("GLD_ClearMysetFile('room')");
  EXPECT_FALSE(True("GLD_IsMysetFile('room')"));
  // Each entry is Lua source pasted into the call, so backslashes are escaped twice: four in C++
  // are two in the Lua literal and one in the name, which makes the third case ..\room. The cases
  // are no name, an empty one, a step up, a rooted path and a drive.
  for (const char* name : {"nil", "''", "'..\\\\room'", "'\\\\room'", "'Z:\\\\tmp\\\\room'"}) {
    EXPECT_FALSE(True(std::string("GLD_SaveMysetFile(") + name + ", true)")) << name;
    EXPECT_FALSE(True(std::string("GLD_IsMysetFile(") + name + ")")) << name;
  }
  EXPECT_NE(log_.find("error: GLD_SaveMysetFile: the layout name is refused."), std::string::npos);
}

TEST_F(HousingScriptTest, HarvestsAndMusic) {
  // Each reset adds one harvest to the plant in the current map, the garden, so two calls leave 2
  // pending.
  Run("GLD_ResetHarvest() GLD_ResetHarvest()");
  EXPECT_EQ(GetPendingHarvests(plant_), 2);
  TheGuild().currentMapTag = kStudioTag;
  const int32_t box = Place(studio_, kMusicBox, 1, 1);
  Run("GLD_SetBgmNo(0, 4)");
  EXPECT_EQ(Number("GLD_GetBgmNo(0)"), 4);
  EXPECT_EQ(Number("GLD_GetBgmNo(2)"), 0);
  EXPECT_TRUE(True("GLD_IsPlayingBgm(" + std::to_string(box) + ")"));
  EXPECT_FALSE(True("GLD_IsPlayingBgm(" + std::to_string(table_) + ")"));
}

TEST_F(HousingScriptTest, SaveDataAppendsBothBlocksAndLoadDataReadsThemBack) {
  TheGuild().flags = 0x101;
  // The byte already in the buffer shows that GLD_SaveData appends: 0xAA has to stay in front of
  // the two blocks.
  std::vector<uint8_t> save = {0xAA};
  SetGlobal("save", &save, "std::vector<BYTE>");
  EXPECT_FALSE(lua_->Eval("GLD_SaveData(nil)")[0].boolean);
  ASSERT_TRUE(lua_->Eval("GLD_SaveData(save)")[0].boolean);
  std::vector<uint8_t> expected = {0xAA};
  // The expected bytes are built with the two C++ writers in a fixed order, layout and then scene;
  // swapping them inside GLD_SaveData would fail the comparison.
  SaveGuildLayout(expected);
  SaveGuildScene(expected);
  ASSERT_EQ(save, expected);

  TheGuild() = {};
  // Reading starts one past the 0xAA, and the second pointer marks where the data ends. The guild
  // was emptied just before, so what the checks find comes from the load.
  ScriptBytes start{save.data() + 1, save.data() + save.size()};
  SetGlobal("start", &start, "LPCBYTE");
  ASSERT_TRUE(lua_->Run("after = GLD_LoadData(start); none = GLD_LoadData(nil)"));
  ASSERT_NE(Position("after"), nullptr);
  // The returned position stands right behind both blocks, where a script would read on. For nil
  // the script still gets a position object, but its pointer is null.
  EXPECT_EQ(Position("after")->at, save.data() + save.size());
  EXPECT_EQ(Position("none")->at, nullptr);
  EXPECT_EQ(TheGuild().maps.size(), 2u);
  EXPECT_EQ(TheGuild().flags, 0x101u);

  // Cut inside the scene block: neither block is taken.
  TheGuild() = {};
  // Only the last byte is missing, so the layout block is whole. Empty maps and flags of 0 instead
  // of 0x101 show that nothing is stored until both blocks have been read.
  ScriptBytes cut{save.data() + 1, save.data() + save.size() - 1};
  SetGlobal("cut", &cut, "LPCBYTE");
  ASSERT_TRUE(lua_->Run("short = GLD_LoadData(cut)"));
  EXPECT_EQ(Position("short")->at, nullptr);
  EXPECT_TRUE(TheGuild().maps.empty());
  EXPECT_EQ(TheGuild().flags, 0u);
}

// While another player's room is shown, the functions that would move the player's stock or
// layouts change nothing, each with one line naming it; after the restore the own guild and the
// stock are as they were, one table placed and one rented.
TEST_F(HousingScriptTest, AVisitedRoomMovesNeitherTheStockNorTheLayouts) {
  TheGuild().currentMapTag = kStudioTag;
  // The slot, the file and the save buffer below are filled while the own guild is shown. The
  // loads further down thus have real data to take, and their refusal can't come from an empty
  // slot or a missing file.
  ASSERT_TRUE(True("GLD_SaveMysetMemory(100)") && True("GLD_SaveMysetFile('room', false)"));
  std::vector<uint8_t> save;
  SaveGuildLayout(save);
  SaveGuildScene(save);
  ScriptBytes start{save.data(), save.data() + save.size()};
  SetGlobal("start", &start, "LPCBYTE");
  // Two snapshots: own is the guild before the visit, compared after the restore; shown is the
  // visited room with the added table, compared after each call.
  std::vector<uint8_t> own, shown;
  ASSERT_TRUE(BackupGuild(own));
  ASSERT_TRUE(True("GLD_BackupGuild()"));  // the own guild waits in the backup, as in a visit
  const int32_t theirs = CreateObjData(studio_, kTable, 4, 4, 0);  // the other player's table
  ASSERT_NE(theirs, 0);
  ASSERT_TRUE(BackupGuild(shown));
  constexpr int kFixture = orvane::usual::BTLRENTAL_FIXTURE;
  const orvane::usual::item_stock_t table = Stock(kTable), plant = Stock(kPlant);
  const std::string calls[] = {
      "GLD_RemovalItem(" + std::to_string(theirs) + ", 0)",
      "GLD_RemovalItem(0, 1)",
      "refused = GLD_ChangeHouse(1, 212)",
      "refused = GLD_LoadMysetMemory(100)",
      "refused = GLD_LoadMysetFile('room', false)",
      "refused = GLD_LoadData(start) == nil",
  };
  for (const std::string& call : calls) {
    SCOPED_TRACE(call);
    log_.clear();
    // refused is false beforehand, so the two GLD_RemovalItem calls, which assign nothing, pass
    // the next check too. The last call compares with nil: GLD_LoadData has to hand back a
    // position object even when it refuses.
    Run("refused = false; " + call);
    EXPECT_FALSE(True("refused"));
    // Cuts the function name out of the call: in "refused = GLD_ChangeHouse(1, 212)" it starts at
    // 10 and the bracket is at 25, which leaves the 15 characters of GLD_ChangeHouse.
    const std::string name = call.substr(call.find("GLD_"), call.find('(') - call.find("GLD_"));
    const size_t line = log_.find("error: " + name + ": not while another player's room is shown");
    EXPECT_NE(line, std::string::npos) << log_;
    // Searching from one past the line just found skips that line's own "error:", so any hit is a
    // second message.
    EXPECT_EQ(log_.find("error:", line + 1), std::string::npos) << "one line: " << log_;
    std::vector<uint8_t> now;
    BackupGuild(now);
    EXPECT_EQ(now, shown);
    EXPECT_EQ(Stock(kTable).count, table.count);
    EXPECT_EQ(Stock(kTable).rentals[kFixture], table.rentals[kFixture]);
    EXPECT_EQ(Stock(kPlant).rentals[kFixture], plant.rentals[kFixture]);
  }
  EXPECT_NE(Position("start"), nullptr);
  ASSERT_TRUE(True("GLD_RestoreGuild()"));
  std::vector<uint8_t> back;
  BackupGuild(back);
  EXPECT_EQ(back, own);
  EXPECT_EQ(CountFixture(0, kTable), 1);
  EXPECT_EQ(Stock(kTable).count, 2);
  EXPECT_EQ(Stock(kTable).rentals[kFixture], 1);
}

}  // namespace
}  // namespace housing_test
