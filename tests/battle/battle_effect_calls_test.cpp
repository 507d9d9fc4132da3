// What effects call of the running battle: the camera shake and the effect commands, with and
// without a running battle, the item-box light's cue by the sound-effect level, and the hooks'
// exception frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/ai/effect_calls.h"
#include "battle/mode/battle_system.h"
#include "core/log.h"
#include "core/settings.h"
#include "modes/install_game_modes.h"
#include "platform/win32/debug_output.h"
#include "scene/effects/effect_table.h"
#include "script/running_battle.h"
#include "services/battle_units.h"
#include "services/game_modes.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using orvane::battle::battle_add_directional_effect;
using orvane::battle::battle_effect_command;
using orvane::battle::system_t;

// The line ends in a bare carriage return, which is part of the text searched for.
constexpr char kNoBattle[] = "error: Battle doesn't do boot.\r";

// The hooks that record here are lambdas without captures, so they cannot reach a fixture member.
// The list outlives each test, which is why SetUp empties it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class BattleEffectCallsTest : public battle_test::BattleSystemTest {
 protected:
  void SetUp() override {
    BattleSystemTest::SetUp();
    // A skipped base set-up leaves nothing saved; TearDown tests the same condition, since
    // restoring the empty saved tables would wipe the real ones.
    if (IsSkipped()) return;
    saved_modes_ = GameModesServices();
    saved_battle_ = BattleServices();
    saved_units_ = BattleUnitsServices();
    saved_level_ = SeLevel;
    // Installed after the tables are saved and before single hooks are replaced, so that TearDown
    // can undo it and it cannot overwrite the recording hooks.
    InstallGameModeServices();
    LogEnabled = 1;
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    Calls().clear();
    BattleServices().ApplyQueuedDrain = [](system_t*) { Calls().push_back("drain"); };
    BattleUnitsServices().play_voice_sample = [](const char* name, int32_t, float volume,
                                                 float pan) {
      // std::to_string writes six decimals, so a volume of 1 and a pan of 0 are recorded as
      // "1.000000 0.000000".
      Calls().push_back(std::string(name) + " " + std::to_string(volume) + " " +
                        std::to_string(pan));
      return true;
    };
  }
  void TearDown() override {
    if (!IsSkipped()) {
      SetDebugOutputSink({});
      GameModesServices() = saved_modes_;
      BattleServices() = saved_battle_;
      BattleUnitsServices() = saved_units_;
      SeLevel = saved_level_;
    }
    // Deleted before the base tears down what the battle was built on; null when the test made no
    // battle.
    delete battle_;
    BattleSystemTest::TearDown();
  }

  // Call it once in a test: battle_ is the only pointer TearDown deletes, and a second call would
  // overwrite it. The field is added first because switch_field takes an iterator to it.
  system_t& Battle() {
    battle_ = new system_t("battle_test");
    AddField(*battle_, 1);
    battle_->switch_field(battle_->fields.begin());
    return *battle_;
  }

  system_t* battle_ = nullptr;
  std::string log_;
  game_modes_services saved_modes_{};
  battle_services saved_battle_{};
  battle_units_services saved_units_{};
  int32_t saved_level_ = 0;
};

TEST_F(BattleEffectCallsTest, ALateDrainOrShakeFindsNoBattleAndSaysSo) {
  EXPECT_EQ(battle_effect_command(1), 0);
  EXPECT_FALSE(battle_add_directional_effect({1.0, 0.5f, 0.1f, 1.0f, 0.0f}));
  EXPECT_FALSE(hold_battle_camera(true));
  EXPECT_TRUE(Calls().empty());
  size_t lines = 0;
  // Counts the occurrences by searching again from one character past each match; the three calls
  // above must give one line each.
  for (size_t at = log_.find(kNoBattle); at != std::string::npos; at = log_.find(kNoBattle, at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u) << log_;
}

TEST_F(BattleEffectCallsTest, EffectCommandsByMode) {
  system_t& battle = Battle();
  EXPECT_EQ(current_battle_system(), &battle);
  SeLevel = 10000;
  // All three commands answer 0, so the recorded calls are what tells them apart: 2 does nothing,
  // 1 drains, 0 plays the cue.
  EXPECT_EQ(battle_effect_command(2), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(battle_effect_command(1), 0);
  EXPECT_EQ(battle_effect_command(0), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"drain", "sb200 1.000000 0.000000"}));
  // Silent effects: the light is still delivered, without its cue.
  SeLevel = 0;
  Calls().clear();
  EXPECT_EQ(battle_effect_command(0), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(log_.find("error"), std::string::npos) << log_;
}

TEST_F(BattleEffectCallsTest, AShakeIsTheCameraAnswer) {
  system_t& battle = Battle();
  struct Case {
    battle_shake_t shake;
    bool taken;
  };
  // Each refused shake differs from the accepted one in a single number, so each refusal has one
  // cause: the second at 0, the first at 0, the third negative, the fourth at 0.
  const Case cases[] = {
      {{1.0, 0.5f, 0.1f, 1.0f, 0.0f}, true},  {{1.0, 0.0f, 0.1f, 1.0f, 0.0f}, false},
      {{0.0, 0.5f, 0.1f, 1.0f, 0.0f}, false}, {{1.0, 0.5f, -0.1f, 1.0f, 0.0f}, false},
      {{1.0, 0.5f, 0.1f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(battle_add_directional_effect(c.shake), c.taken) << c.shake.amplitude;

  EXPECT_TRUE(hold_battle_camera(true));
  EXPECT_EQ(battle.hold_count, 1);
  EXPECT_TRUE(hold_battle_camera(false));
  EXPECT_EQ(battle.hold_count, 0);

  // Takes the count back to 1 without going through the effect call, so the zero below must come
  // from clearing the effects.
  battle.hold_camera();
  ClearAllEffects();
  EXPECT_EQ(battle.hold_count, 0) << "clearing the effects releases the hold an effect took";
}

TEST_F(BattleEffectCallsTest, AHookThatThrowsIsLoggedAndAnswersFalse) {
  Battle();
  // The return type is written out because a body that only throws would be deduced as void.
  BattleServices().ShakeCamera = [](system_t*, const battle_shake_t&) -> bool {
    throw std::runtime_error("boom");
  };
  EXPECT_FALSE(battle_add_directional_effect({1.0, 0.5f, 0.1f, 1.0f, 0.0f}));
  EXPECT_NE(log_.find("error: boom\r"), std::string::npos) << log_;
  // An int is not a std::exception and has no message, so the frame has to catch it separately and
  // log its fixed line.
  BattleServices().ApplyQueuedDrain = [](system_t*) { throw 1; };
  EXPECT_EQ(battle_effect_command(1), 0);
  EXPECT_NE(log_.find("error: unknown exception.\r"), std::string::npos) << log_;
}

}  // namespace
