// The script functions that open the result notices and read the screen states, from a script
// over the installed game modes: the entry each opener writes, the state right after opening, the
// closed record of an unknown kind, a failing opener and a missing argument.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/log.h"
#include "gamedata/player/user.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "modes/install_game_modes.h"
#include "platform/win32/debug_output.h"
#include "services/game_modes.h"
#include "services/game_screens.h"
#include "tests/modes/notice_fixture.h"
#include "tests/script/script_test_support.h"

namespace {

using namespace orvane::usual;

// Each test calls an opener from a script, which reaches the installed mode services and creates
// the notice; the result is then read back through get_menu_state_, from the user's record or from
// the collected log.
class ScreenOpeners : public modes_test::NoticeWorld {
 protected:
  void SetUp() override {
    NoticeWorld::SetUp();
    // A skip or fatal failure in the base's SetUp only returns from that function, so it has to be
    // asked for here before anything is installed on top.
    if (IsSkipped() || HasFatalFailure()) return;
    // Copied before the installation, because the services are global and both the installation
    // and single tests overwrite them.
    saved_modes_ = GameModesServices();
    InstallGameModeServices();
    InstallGameScriptApi();
    LogEnabled = 1;
    // The sink writes into this fixture, so TearDown must remove it before log_ is destroyed.
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    lua_ = std::make_unique<LuaFixtureState>();
  }
  void TearDown() override {
    // The script state goes first, while the world its functions reach still stands.
    lua_.reset();
    SetDebugOutputSink({});
    NoticeWorld::TearDown();
    GameModesServices() = saved_modes_;
  }

  bool Bool(const std::string& expression) { return lua_->Eval(expression)[0].boolean; }
  // "open r0 r1 r2 r3" of get_menu_state_(kind).
  std::string State(int32_t kind) {
    // The call is pasted in five times, once for each value formatted. The results are indexed
    // from 0, unlike ordinary script tables.
    const std::string menu = "get_menu_state_(" + std::to_string(kind) + ")";
    return lua_->Text("string.format('%s %d %d %d %d', tostring(" + menu + ".open), " + menu +
                      ".results[0], " + menu + ".results[1], " + menu + ".results[2], " + menu +
                      ".results[3])");
  }

  std::unique_ptr<LuaFixtureState> lua_;
  std::string log_;

 private:
  game_modes_services saved_modes_{};
};

TEST_F(ScreenOpeners, UnknownKindsReadAsClosedAndEmpty) {
  // Kind 12 is filled so that a lookup of 13 or -1 that was clamped or strayed to this entry would
  // show 1 2 3 4 instead of zeros.
  current_user()->dialog_states[MENUTYPE_RoomSelector] = {true, {1, 2, 3, 4}};
  EXPECT_EQ(State(13), "false 0 0 0 0");
  EXPECT_EQ(State(-1), "false 0 0 0 0");
  EXPECT_EQ(State(12), "true 1 2 3 4");
}

TEST_F(ScreenOpeners, EachOpenerMarksItsEntryOpenWithZeroResults) {
  struct Case {
    const char* call;
    int32_t kind;
  };
  // The time-attack result and the hiscore share one entry, and the title selector must open with
  // nil as its first argument as well as with true.
  const Case cases[] = {
      {"show_quest_result_(10)", MENUTYPE_QuestResult},
      {"show_harvest_result_()", MENUTYPE_HarvestResult},
      {"show_lacks_()", MENUTYPE_Lacks},
      {"show_timeattack_result_(10, 3)", MENUTYPE_TimeAttackResult},
      {"show_timeattack_hiscore_()", MENUTYPE_TimeAttackResult},
      {"show_title_selector_(true, 10)", MENUTYPE_TitleSelector},
      {"show_title_selector_(nil, 3)", MENUTYPE_TitleSelector},
  };
  for (const Case& c : cases) {
    current_user()->dialog_states = {};
    // Starts closed with non-zero results, so the zeros read afterwards come from the opener.
    current_user()->dialog_states[c.kind] = {false, {5, 6, 7, 8}};
    EXPECT_TRUE(Bool(c.call)) << c.call;
    EXPECT_EQ(State(c.kind), "true 0 0 0 0") << c.call;
    // Exactly one open entry shows that the opener marked no other kind.
    int32_t open = 0;
    for (const dialog_state_t& state : current_user()->dialog_states) open += state.open ? 1 : 0;
    EXPECT_EQ(open, 1) << c.call;
    // Destroying the screen without any closing command must also leave its entry closed with zero
    // results.
    ReleaseAllProcesses();
    new modes_test::script_stand_in_t;
    EXPECT_EQ(State(c.kind), "false 0 0 0 0") << c.call;
  }
}

TEST_F(ScreenOpeners, AFailedOpeningIsLoggedAndFalse) {
  // An exception must not reach the script: it becomes a log line starting with "error: " and the
  // opener returns false.
  GameModesServices().CreateQuestResult = [](int32_t) -> CProcess* {
    throw std::runtime_error("no room for the notice");
  };
  EXPECT_FALSE(Bool("show_quest_result_(10)"));
  EXPECT_NE(log_.find("error: no room for the notice"), std::string::npos) << log_;
  // A null process counts as nothing opened, without any exception.
  GameModesServices().CreateHarvestResult = [](bool) -> CProcess* { return nullptr; };
  EXPECT_FALSE(Bool("show_harvest_result_()"));
}

TEST_F(ScreenOpeners, TheFixtureSelectorAndQuestBoardGetTheirTruncatedArguments) {
  // Restored by hand at the end, since this fixture's TearDown puts back the mode services and not
  // these.
  const game_screens_services saved = GameScreensServices();
  // Static, so the lambdas can write to it without a capture, and 64 bits wide to hold both a full
  // uint32_t and a negative int32_t unchanged.
  static int64_t got[3];
  // -7 marks a slot that no call has written.
  got[0] = got[1] = got[2] = -7;
  GameScreensServices().CreateFixtureSelector = [](uint32_t item, int32_t pave) -> CProcess* {
    got[0] = item;
    got[1] = pave;
    return new modes_test::script_stand_in_t;
  };
  GameScreensServices().CreateQuestOrder = [](int32_t n) -> CProcess* {
    got[2] = n;
    return nullptr;
  };
  // Fractions are cut toward zero: 65540.7 becomes 65540 and -2.9 becomes -2, not -3.
  EXPECT_TRUE(Bool("show_fixture_selector_(65540.7, -2.9)"));
  EXPECT_EQ(got[0], 65540);
  EXPECT_EQ(got[1], -2);
  // A packed key with the top bit set (a style or plus beyond 127) is the key, not a negative number.
  EXPECT_TRUE(Bool("show_fixture_selector_(4278255626, 1)"));
  EXPECT_EQ(got[0], 0xff01000a);
  EXPECT_FALSE(Bool("show_quest_order_(3.5)")) << "nothing was opened";
  EXPECT_EQ(got[2], 3);
  // Marked unwritten again, so the last check can show that an argument that is no number never
  // reaches CreateQuestOrder.
  got[2] = -7;
  // pcall returns false and the message; select(2, ...) keeps the message.
  const std::string error =
      lua_->Text("select(2, pcall(function() show_quest_order_('board') end))");
  EXPECT_NE(error.find("show_quest_order_"), std::string::npos) << error;
  EXPECT_EQ(got[2], -7);
  GameScreensServices() = saved;
}

TEST_F(ScreenOpeners, TheStatusMenuGetsItsRaceAndAFailedOpeningIsLogged) {
  const game_screens_services saved = GameScreensServices();
  static int32_t race = -7;
  GameScreensServices().CreateStatusMenu = [](int32_t shown) -> CProcess* {
    race = shown;
    return new modes_test::script_stand_in_t;
  };
  EXPECT_TRUE(Bool("show_status_(20)"));
  EXPECT_EQ(race, 20);
  // Replaces the working function, so the same opener now takes the failing path: the exception is
  // logged and the script gets false.
  GameScreensServices().CreateStatusMenu = [](int32_t) -> CProcess* {
    throw std::runtime_error("no player unit. 10");
  };
  EXPECT_FALSE(Bool("show_status_(10)"));
  EXPECT_NE(log_.find("error: no player unit. 10"), std::string::npos) << log_;
  GameScreensServices() = saved;
}

// Unlike a failed opening, a missing argument raises an error in the script, and its message names
// the function. The entry stays closed, so the argument is checked before anything opens.
TEST_F(ScreenOpeners, MissingArgumentsAreScriptErrors) {
  const std::string error = lua_->Text("select(2, pcall(function() show_quest_result_() end))");
  EXPECT_NE(error.find("show_quest_result_"), std::string::npos) << error;
  EXPECT_FALSE(current_user()->dialog_states[MENUTYPE_QuestResult].open);
}

}  // namespace
