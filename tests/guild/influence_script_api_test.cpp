// The influence and alchemy functions and the record pellix::INFINFO from Lua: their steps, the
// record and SIZE arguments (nil, left out, or of another type), the wall clock, harvests and the
// alchemy check through the script variables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guild/influence.h"
#include "guild/install_guild.h"
#include "guild/script_api/guild_script_functions.h"
#include "platform/win32/types.h"
#include "script/script_api.h"
#include "tests/guild/alchemy_fixture.h"
#include "tests/script/script_test_support.h"

namespace housing_test {
namespace {

using ::testing::HasSubstr;

constexpr int kGuildFunctionStep = 16;
// This step holds the influence and alchemy functions, but also the item effects, the guild backup
// and transfer and the menus; the test below lists all its rows in order.
constexpr int kGuildEffectStep = 18;

// Furnishes a guild with a rug and a plant, gives the rug an alchemy entry, and shares one
// influence record and one size with Lua as the globals info and size.
class InfluenceScriptTest : public AlchemyTest {
 protected:
  void SetUp() override {
    AlchemyTest::SetUp();
    saved_ = InstalledGameScriptApi();
    InstallGuildScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
    // The 40 is the base chance that GLD_GetAlhemyPer(34) starts from in the alchemy test, before
    // the influence of the furnished pieces is added.
    AddAlchemy(kRug, 40, 0, 1, 2);
    Furnish({Key(kRug)}, {Key(kPlant)});
    // A record and a size as the program hands them to a script.
    lua_State* L = lua_->lua.state;
    // Lua receives the addresses of the fixture's own members, so what a script writes is seen in
    // info_ and size_ at once, and the other way round. The type names are what the functions
    // check their arguments against.
    tolua_pushusertype(L, &info_, "pellix::INFINFO");
    lua_setglobal(L, "info");
    tolua_pushusertype(L, &size_, "SIZE");
    lua_setglobal(L, "size");
  }
  void TearDown() override {
    // The Lua state holds pointers into this fixture and was built on the installed API, so it is
    // closed before either goes away.
    lua_.reset();
    InstalledGameScriptApi() = saved_;
    AlchemyTest::TearDown();
  }
  // Reads the names through the step's rows function without a null check, so it may only be used
  // for a step that has one.
  std::vector<std::string> StepNames(int step) {
    std::vector<std::string> names;
    for (const ScriptRow& row : ScriptApiSteps()[static_cast<size_t>(step)].rows())
      names.emplace_back(row.name);
    return names;
  }
  // pcall catches the error and select(2, ...) takes its message. A statement that succeeds leaves
  // nothing after pcall's true, so the "or ''" turns that into an empty string, which no HasSubstr
  // check here matches.
  std::string ErrorOf(const std::string& statement) {
    return lua_->Text("select(2, pcall(function() " + statement + " end)) or ''");
  }
  bool True(const std::string& expression) { return lua_->Eval(expression)[0].boolean; }

  GameScriptApi saved_{};
  std::unique_ptr<LuaFixtureState> lua_;
  // The nines make untouched fields visible: a crt of 0 after GLD_GetInfluence was written by the
  // call, and an alchemy still at 9 after a refused assignment was left alone.
  pellix::INFINFO info_{9, 9, 9, 9, 9};
  SIZE size_{9, 9};
};

TEST_F(InfluenceScriptTest, TheFunctionsStandAtTheirPlaces) {
  const std::vector<std::string> guild = StepNames(kGuildFunctionStep);
  // Takes the last nine rows, which needs a step of at least nine. Rows added further up don't
  // disturb this test; one added at the end does.
  const std::vector<std::string> tail(guild.end() - 9, guild.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"GLD_ResetRandomSeeds", "GLD_ResetHarvest",
                                            "GLD_HarvestItem", "GLD_SetBgmNo", "GLD_GetBgmNo",
                                            "GLD_IsPlayingBgm", "GLD_GetLocalTime",
                                            "GLD_GetLocalHour", "GLD_GetLocalMinute"}));
  EXPECT_EQ(StepNames(kGuildEffectStep), (std::vector<std::string>{"GLD_GetInfluence",
                                                                   "GLD_GetItemInf",
                                                                   "GLD_GetAlhemyPer",
                                                                   "GLD_ResetAlchemyResultData",
                                                                   "GLD_CheckAlchemy",
                                                                   "EFT_ItemThrow",
                                                                   "EFT_ItemPop",
                                                                   "EFT_ReleaseItemPop",
                                                                   "EFT_Splash",
                                                                   "EFT_Succeed",
                                                                   "EFT_Failed",
                                                                   "GLD_Clear",
                                                                   "GLD_BackupGuild",
                                                                   "GLD_IsBackupGuild",
                                                                   "GLD_RestoreGuild",
                                                                   "GLD_IsUpload",
                                                                   "GLD_UploadGuild",
                                                                   "GLD_DownloadGuild",
                                                                   "GLD_EncodeUrlString",
                                                                   "GLD_DownloadPlayerID",
                                                                   "GLD_RandomDownloadID",
                                                                   "GLD_DownloadIDMenu",
                                                                   "GLD_GetItemMenuListId",
                                                                   "GLD_GetItemMenuListName",
                                                                   "_GLD_CreateItemMenu",
                                                                   "_GLD_CreateHouseMenu",
                                                                   "_GLD_CreateTileMenu"}));
}

TEST_F(InfluenceScriptTest, RecordsAreFilledOrLeftOut) {
  EXPECT_TRUE(True("GLD_GetInfluence(info)"));
  // The same sum, 2 * InfluenceUnits(4), is added to the rug's base chance in the alchemy test, so
  // a change to what the pieces give shows up in both.
  EXPECT_DOUBLE_EQ(info_.alchemy, 2 * pellix::InfluenceUnits(4));
  EXPECT_EQ(lua_->Number("info.alchemy"), info_.alchemy);
  EXPECT_EQ(info_.crt, 0);
  // A nil record is allowed: the call still reports true, it just has nothing to fill.
  EXPECT_TRUE(True("GLD_GetInfluence(nil)"));

  EXPECT_TRUE(True("GLD_GetItemInf(" + std::to_string(Key(kRug, 1)) + ", info, nil)"));
  EXPECT_EQ(info_.alchemy, 3);
  // The size is refused for the key made with 1, though the same key gave its influence above; the
  // plain number 34 on the next line gets its size, 2 by 2.
  EXPECT_FALSE(True("GLD_GetItemInf(" + std::to_string(Key(kRug, 1)) + ", nil, size)"));
  EXPECT_TRUE(True("GLD_GetItemInf(34, nil, size)"));
  EXPECT_EQ(size_.cx, 2);
  EXPECT_EQ(size_.cy, 2);
  EXPECT_TRUE(True("GLD_GetItemInf(34, nil)"));  // the size may be left out
  // From here on the arguments are wrong: a number or an influence record in place of the size, a
  // size in place of the record, the record left out, and one argument too many. Passing nil for
  // the record is accepted, leaving it out is not.
  EXPECT_THAT(ErrorOf("GLD_GetItemInf(34, nil, 5)"),
              HasSubstr("error in function 'GLD_GetItemInf'."));
  EXPECT_THAT(ErrorOf("GLD_GetItemInf(34, nil, info)"),
              HasSubstr("error in function 'GLD_GetItemInf'."));
  EXPECT_THAT(ErrorOf("GLD_GetItemInf(34, size)"),
              HasSubstr("error in function 'GLD_GetItemInf'."));
  EXPECT_THAT(ErrorOf("GLD_GetItemInf(34)"), HasSubstr("error in function 'GLD_GetItemInf'."));
  EXPECT_THAT(ErrorOf("GLD_GetInfluence(nil, nil)"),
              HasSubstr("error in function 'GLD_GetInfluence'."));
}

TEST_F(InfluenceScriptTest, TheRecordChecksItsFieldsAndHasNoConstructor) {
  lua_->Run("info.rare = 1.5");
  EXPECT_EQ(info_.rare, 1.5);
  // The string is refused before anything is stored, so the field keeps the 9 it was set up with.
  EXPECT_THAT(ErrorOf("info.alchemy = 'x'"), HasSubstr("invalid type in variable assignment."));
  EXPECT_EQ(info_.alchemy, 9);
  EXPECT_THAT(ErrorOf("local f = pellix.INFINFO.get_crt"), testing::Not(HasSubstr("error")));
  // The call has to fail with a message that names new. Had it succeeded, ErrorOf would give an
  // empty string and the check would fail.
  EXPECT_THAT(ErrorOf("local x = pellix.INFINFO.new()"), HasSubstr("new"));
}

TEST_F(InfluenceScriptTest, AlchemyThroughTheScriptVariables) {
  // The base of 40 from SetUp plus the influence of the furnished pieces. Item 12 was given no
  // alchemy entry here, and its chance is 0.
  EXPECT_DOUBLE_EQ(lua_->Number("GLD_GetAlhemyPer(34)"), 40 + 2 * pellix::InfluenceUnits(4));
  EXPECT_EQ(lua_->Number("GLD_GetAlhemyPer(12)"), 0);
  // The check works through script variables beside its arguments: Difficulty is set before the
  // call, and Result is read after it, while the return value is the item's key.
  SetScriptVar("Difficulty", -2);
  EXPECT_EQ(lua_->Number("GLD_CheckAlchemy(34, 3)"), Key(kRug));
  EXPECT_EQ(GetScriptVar("Result"), 3);
  lua_->Run("GLD_ResetAlchemyResultData(34, " + std::to_string(Key(kRug, 1)) + ")");
  // Read from the user's stock and not through Lua, after both the check and the reset have run,
  // so it covers what the two leave behind together.
  EXPECT_EQ(user_->stock(orvane::item_id::from_bits(Key(kRug))).external[3], 4);
}

TEST_F(InfluenceScriptTest, TheClockReadsZeroUntilStoredAndHarvestsFillTheCrops) {
  // Hour and minute come from a stored time, not from the clock itself: both are 0 until
  // GLD_GetLocalTime has run.
  EXPECT_EQ(lua_->Number("GLD_GetLocalHour()"), 0);
  EXPECT_EQ(lua_->Number("GLD_GetLocalMinute()"), 0);
  lua_->Run("GLD_GetLocalTime()");
  const double hour = lua_->Number("GLD_GetLocalHour()");
  // The real clock is read, so only the range can be tested; at midnight the hour is 0 again, the
  // same as before the call.
  EXPECT_GE(hour, 0);
  EXPECT_LE(hour, 23);

  // The harvests are set directly on the first object of the second map, so the test doesn't
  // depend on GLD_ResetHarvest. Only that some crop arrived is checked, not which or how many.
  pellix::TheGuild().maps[1].objects[0].pendingHarvests = 2;
  lua_->Run("GLD_ResetRandomSeeds() GLD_HarvestItem(50)");
  EXPECT_FALSE(user_->crops.empty());
}

}  // namespace
}  // namespace housing_test
