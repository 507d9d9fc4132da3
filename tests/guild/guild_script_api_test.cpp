// The OBJ_ and SCD_ functions from Lua, registered after InstallGuildScriptApi, on objects made
// from the sample's rows: their place in the registration, what each family does, its argument
// errors and the defaults of an unknown tag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "guild/install_guild.h"
#include "guild/object_factory.h"
#include "guild/schedule.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "tests/guild/guild_scene_fixture.h"
#include "tests/script/script_test_support.h"

namespace {

using namespace pellix;
using ::testing::HasSubstr;

// A zero-based index into the registration steps; it has to follow if a step is inserted before
// this one.
constexpr int kObjectAndScheduleStep = 12;

class GuildScriptApiTest : public guild_test::GuildScene {
 protected:
  void SetUp() override {
    GuildScene::SetUp();
    // A skip in the base set-up returns from that function alone, so it has to be checked here
    // before the device is needed.
    if (IsSkipped()) return;
    // The installed functions are global: they are saved before the guild's replace them, and the
    // Lua state is made after that so that it registers the new ones.
    saved_ = InstalledGameScriptApi();
    InstallGuildScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
    player_ = CreateObject(10);
    ASSERT_NE(player_, nullptr);
    // Scripts find the player by this tag, which is the value of TAG_Player.
    player_->tag = -10;
  }
  // The Lua state goes before the functions it was built on are swapped back. The player is
  // released before the base tear-down, so that clearing the list destroys the sprite while the
  // device still exists.
  void TearDown() override {
    lua_.reset();
    InstalledGameScriptApi() = saved_;
    player_.reset();
    GuildScene::TearDown();
  }

  double Number(const std::string& expression) { return lua_->Number(expression); }
  // A failed assertion leaves this helper but not the calling test, which goes on to its next
  // line.
  void Run(const std::string& chunk) { ASSERT_TRUE(lua_->Run(chunk)) << chunk; }
  // pcall returns false and the message on an error. Without one there is no second value, so the
  // text is empty and a search for the message fails.
  std::string ErrorOf(const std::string& statement) {
    return lua_->Text("select(2, pcall(function() " + statement + " end)) or ''");
  }

  GameScriptApi saved_{};
  std::unique_ptr<LuaFixtureState> lua_;
  std::shared_ptr<CObject> player_;
};

TEST_F(GuildScriptApiTest, TheObjectAndScheduleStepHoldsSixtyRowsInOrder) {
  // The step holds a function that builds the rows, so it is checked for null before it is called.
  const ScriptApiStep& step = ScriptApiSteps()[kObjectAndScheduleStep];
  ASSERT_NE(step.rows, nullptr);
  std::vector<std::string> names;
  for (const ScriptRow& row : step.rows()) names.emplace_back(row.name);
  // The count is checked first, so a missing or extra row stops the test before the long
  // comparison of names and order.
  ASSERT_EQ(names.size(), 60u);
  const std::vector<std::string> expected = {
      "OBJ_SetActive",     "OBJ_SetVisible",     "OBJ_SetParam",
      "OBJ_SetPos",        "OBJ_SetOffset",      "OBJ_SetScale",
      "OBJ_SetCenter",     "OBJ_SetAngle",       "OBJ_SetColor",
      "OBJ_SetDirID",      "OBJ_SetAnime",       "OBJ_SetTimeRate",
      "OBJ_Backup",        "OBJ_Restore",        "OBJ_GetParam",
      "OBJ_GetPosX",       "OBJ_GetPosY",        "OBJ_GetPosZ",
      "OBJ_GetOffsetX",    "OBJ_GetOffsetY",     "OBJ_GetOffsetZ",
      "OBJ_GetScaleX",     "OBJ_GetScaleY",      "OBJ_GetScaleZ",
      "OBJ_GetCenterX",    "OBJ_GetCenterY",     "OBJ_GetCenterZ",
      "OBJ_GetPitch",      "OBJ_GetYaw",         "OBJ_GetRoll",
      "OBJ_GetColorR",     "OBJ_GetColorG",      "OBJ_GetColorB",
      "OBJ_GetColorA",     "OBJ_GetDirID",       "OBJ_GetAnimeTime",
      "OBJ_GetTimeRate",   "SCD_Begin",          "SCD_End",
      "SCD_GetTag",        "SCD_SetTimeRate",    "SCD_SetActive",
      "SCD_SetVisible",    "SCD_SetRemove",      "SCD_SetParam",
      "SCD_SetPos",        "SCD_SetOffset",      "SCD_SetScale",
      "SCD_SetCenter",     "SCD_SetAngle",       "SCD_SetColor",
      "SCD_SetAnime",      "SCD_SetBackup",      "SCD_SetRestore",
      "SCD_SetCameraEye",  "SCD_SetCameraAt",    "SCD_SetCameraAngle",
      "SCD_SetCameraZoom", "SCD_SetCameraSpeed", "SCD_SetCameraLock",
  };
  EXPECT_EQ(names, expected);
}

TEST_F(GuildScriptApiTest, ObjectSettersAndGettersReachTheObject) {
  // The script order is yaw, pitch, roll, the same as SetAngle, so yaw reads back 1 and pitch 2.
  Run("OBJ_SetAngle(TAG_Player, 1, 2, 3) OBJ_SetCenter(TAG_Player, 4, 5, 6)");
  EXPECT_EQ(Number("OBJ_GetYaw(TAG_Player)"), 1);
  EXPECT_EQ(Number("OBJ_GetPitch(TAG_Player)"), 2);
  EXPECT_EQ(Number("OBJ_GetRoll(TAG_Player)"), 3);
  EXPECT_EQ(Number("OBJ_GetCenterY(TAG_Player)"), 5);
  // These values are exact in binary, so they survive the trip through float and can be compared
  // without a tolerance.
  Run("OBJ_SetPos(-10, 1.5, 0, -2) OBJ_SetColor(-10, 1, 0.5, 0.25, 0.75) OBJ_SetTimeRate(-10, 2)");
  EXPECT_EQ(Number("OBJ_GetPosX(-10) + OBJ_GetPosZ(-10)"), -0.5);
  EXPECT_EQ(Number("OBJ_GetColorB(-10)"), 0.25);
  EXPECT_EQ(Number("OBJ_GetTimeRate(-10)"), 2);
  // nil counts as false. Bit 0 is the active flag and bit 1 the visible flag, so inactive but
  // visible leaves 2.
  Run("OBJ_SetActive(-10, nil) OBJ_SetVisible(-10, true)");
  EXPECT_EQ(player_->flags & 3u, 2u);

  // Index 5 grows the list to six entries with zeros in the gaps, and the negative index is
  // dropped without a Lua error.
  Run("OBJ_SetParam(-10, 1, 4) OBJ_SetParam(-10, 5, 3) OBJ_SetParam(-10, -1, 8)");
  EXPECT_EQ(player_->params, (std::vector<int32_t>{0, 4, 0, 0, 0, 3}));
  EXPECT_EQ(Number("OBJ_GetParam(-10, 9)"), 0);
  // An index above the bound is dropped too, so a script can't make the list grow without limit.
  Run("OBJ_SetParam(-10, 70000, 1)");
  EXPECT_EQ(player_->params.size(), 6u);

  Run("OBJ_SetDirID(-10, 10)");
  EXPECT_FLOAT_EQ(static_cast<float>(Number("OBJ_GetYaw(-10)")), std::numbers::pi_v<float> / 2);
  Run("OBJ_SetAngle(-10, 0.4, 0, 0)");
  EXPECT_EQ(Number("OBJ_GetDirID(-10)"), 1);
  // DIR_NONE does not leave the old direction of 1 in place: it is wrapped like a number and reads
  // back as 7.
  Run("OBJ_SetDirID(-10, DIR_NONE)");
  EXPECT_EQ(Number("OBJ_GetDirID(-10)"), 7);

  Run("OBJ_SetActive(-10, true) OBJ_SetAnime(-10, 'G_move', true)");
  // nil and the empty name both ask for the animation now playing, G_move with 0.6; a name gives
  // that animation's own time, even when it isn't playing.
  EXPECT_DOUBLE_EQ(Number("OBJ_GetAnimeTime(-10, nil)"), 0.6);
  EXPECT_DOUBLE_EQ(Number("OBJ_GetAnimeTime(-10, '')"), 0.6);
  EXPECT_DOUBLE_EQ(Number("OBJ_GetAnimeTime(-10, 'G_CTtoST')"), 0.2);
}

TEST_F(GuildScriptApiTest, AnUnknownTagLeavesSettersSilentAndGettersAtTheirDefaults) {
  Run("OBJ_SetPos(5, 1, 2, 3) OBJ_SetParam(5, 1, 1) OBJ_SetAnime(5, nil, false) OBJ_Restore(5)");
  // -1 lies outside the directions 0 to 7, so a script can tell a missing object from one facing
  // direction 0.
  EXPECT_EQ(Number("OBJ_GetDirID(5)"), -1);
  EXPECT_EQ(Number("OBJ_GetPosX(5)"), 0);
  // A missing object has scale 0, not the neutral 1.
  EXPECT_EQ(Number("OBJ_GetScaleX(5)"), 0);
  EXPECT_EQ(Number("OBJ_GetColorA(5)"), 0);
  EXPECT_EQ(Number("OBJ_GetTimeRate(5)"), 0);
  EXPECT_EQ(Number("OBJ_GetAnimeTime(5, 'G_move')"), 0);
  EXPECT_EQ(Number("OBJ_GetParam(5, 0)"), 0);
  // The calls on tag 5 must not fall through to the one object that does exist.
  EXPECT_EQ(player_->pos, D3DXVECTOR3(0, 0, 0));
  // NaN is the one number that differs from itself, so this proves that the script function
  // returns it.
  EXPECT_TRUE(lua_->Eval("NaN() ~= NaN()")[0].boolean);
}

TEST_F(GuildScriptApiTest, WrongArgumentsRaiseTheFunctionsError) {
  EXPECT_THAT(ErrorOf("OBJ_SetPos(-10, 1, 2)"), HasSubstr("error in function 'OBJ_SetPos'."));
  EXPECT_THAT(ErrorOf("OBJ_GetYaw('x')"), HasSubstr("error in function 'OBJ_GetYaw'."));
  // The nil curve is allowed; the error comes from giving one coordinate out of three.
  EXPECT_THAT(ErrorOf("SCD_SetPos(0, 1, nil, 3)"), HasSubstr("error in function 'SCD_SetPos'."));
  // The last argument has to be a boolean or nil, and the number 1 is neither.
  EXPECT_THAT(ErrorOf("SCD_SetAnime(0, 1, 'x', 1)"),
              HasSubstr("error in function 'SCD_SetAnime'."));
  // A surplus argument is an error as well, and it is raised before a schedule is opened.
  EXPECT_THAT(ErrorOf("SCD_Begin(-10, 1)"), HasSubstr("error in function 'SCD_Begin'."));
  EXPECT_EQ(player_->pos, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(OpenSchedule(), nullptr);
}

TEST_F(GuildScriptApiTest, ScheduleFunctionsBuildTheOpenSchedule) {
  Run("SCD_SetPos(0, 1, 't_lerp', 1, 2, 3)");  // none open: dropped without an error
  // 0 is the answer when no schedule is open.
  EXPECT_EQ(Number("SCD_GetTag()"), 0);
  Run("SCD_Begin(TAG_Player)");
  EXPECT_EQ(Number("SCD_GetTag()"), -10);
  // The position, angle and zoom calls take start, duration, curve and values; the lock takes a
  // start and a value. A NaN component means that this axis is left as it is.
  Run("SCD_SetPos(0, 1, 't_lerp', 1, 2, 3)"
      "SCD_SetAngle(0, 0, 't_none', 10, 20, 30)"
      "SCD_SetCameraZoom(0, 1, 't_none', 2)"
      "SCD_SetCameraLock(0, 3)"
      "SCD_SetAnime(0.5, 2, 'G_move', true)"
      "SCD_SetOffset(0, 0, nil, QuietNaN, 7, QuietNaN)");
  // The commands are read while the schedule is still open, in the order of the calls.
  const Schedule* open = OpenSchedule();
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->commands.size(), 6u);
  const auto& c = open->commands;
  EXPECT_EQ(c[0].kind, ScheduleKind::kPos);
  EXPECT_EQ(c[0].target, D3DXVECTOR4(1, 2, 3, 0));
  // The curve's name has already been resolved to its function, so playing it needs no lookup by
  // text.
  EXPECT_EQ(c[0].curve, &t_lerp);
  EXPECT_EQ(c[1].target, D3DXVECTOR4(10, 20, 30, 0));  // pitch first, kept as given
  // The camera zoom has no kind of its own: it is stored as a scale whose z is the zoom, with x
  // and y at 1.
  EXPECT_EQ(c[2].kind, ScheduleKind::kScale);
  EXPECT_EQ(c[2].target, D3DXVECTOR4(1, 1, 2, 0));
  // The camera lock is likewise stored as a parameter, at index 0.
  EXPECT_EQ(c[3].kind, ScheduleKind::kParam);
  EXPECT_EQ(c[3].index, 0);
  EXPECT_EQ(c[3].value, 3);
  EXPECT_EQ(c[4].animation, "G_move");
  EXPECT_EQ(c[4].duration, 2);
  EXPECT_TRUE(c[4].on);
  EXPECT_TRUE(std::isnan(c[5].target.x));
  Run("SCD_End(1)");
  EXPECT_EQ(Number("SCD_GetTag()"), 0);

  // Half of the one-second move from 0 to 1 gives x = 0.5, while commands of duration 0 take their
  // full value at once. The NaN in the offset's x leaves it at 0.
  player_->Update(0.5);
  EXPECT_EQ(Number("OBJ_GetPosX(-10)"), 0.5);
  EXPECT_EQ(Number("OBJ_GetOffsetY(-10)"), 7);
  EXPECT_EQ(Number("OBJ_GetOffsetX(-10)"), 0);
  EXPECT_EQ(Number("OBJ_GetPitch(-10)"), 10);
  EXPECT_EQ(Number("OBJ_GetParam(-10, 0)"), 3);
  player_->Update(0.75);  // past the end: the schedule is gone and the values stay
  EXPECT_EQ(Number("OBJ_GetPosZ(-10)"), 3);
  // A schedule still running would write its target of 3 again on the next update; the 0 stays
  // because nothing drives the position any more.
  Run("OBJ_SetPos(-10, 0, 0, 0)");
  player_->Update(0.1);
  EXPECT_EQ(Number("OBJ_GetPosZ(-10)"), 0);
}

}  // namespace
