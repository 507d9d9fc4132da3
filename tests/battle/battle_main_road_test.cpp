// The battle on the game's main road, frame by frame as the frame loop runs it: a scenario module
// calls the sample's battle module at "fight", which runs the meadow stage with the real modes, the
// player data and the sample pack. The units stand on their cells and step on the battle's frame;
// the enemy falls to a blow, dies, fades and leaves, the stage clears, the ending plays, the
// settlement runs, and the module reads "BtlResult" and returns to its caller, whose script goes
// on. A defeat and an exit answered yes end the battle with their own results. The kobold's bite
// poisons the player, whose icon shows until the poison runs out, and his heal heals him; the
// antidote cures the poison at once and the wound salve heals, both also from the item bar.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/hud/hud.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/link_transition.h"
#include "battle/units/hit_point_ratios.h"
#include "battle/units/item_use.h"
#include "battle/units/skin/skin.h"
#include "efEffect/install_skill_effects.h"
#include "gamedata/item_effect_type.h"
#include "gamedata/item_effects.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "menu2/menu2.h"
#include "menu2/ui_pointer.h"
#include "script/running_battle.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_road_fixture.h"
#include "tests/media/input/sdl_input_events.h"

namespace {

using orvane::battle::system_t;
using orvane::battle::unit_t;

constexpr int32_t kHealAction = 8;             // the swordsman's heal
constexpr orvane::point_t kEnemyCell{30, 45};  // the stage's enemy command

class BattleMainRoad : public battle_test::BattleRoadFixture {
 protected:
  void SetUp() override { SetUpRoad("fight"); }

  // The unit holds its cell on the entry grid and its skin stands at the cell's centre.
  static void ExpectStandingOnItsCell(const unit_t& unit) {
    const auto field = unit.get_field();
    ASSERT_TRUE(field);
    const auto* occupants = field->entry_grid()->cell_layer(unit.cell, 0);
    ASSERT_NE(occupants, nullptr);
    EXPECT_FALSE(occupants->empty());
    const D3DXVECTOR3 centre = orvane::field::cell_centre(*field->grid(), unit.cell, 0.0f);
    ASSERT_TRUE(unit.body.skin);
    EXPECT_NEAR(unit.body.skin->position.x, centre.x, 1e-3);
    EXPECT_NEAR(unit.body.skin->position.z, centre.z, 1e-3);
  }

  // The player walks up to the kobold and stands there until a bite of its poisons him; the bite
  // plays out and the kobold is held from a second.
  void PoisonedByTheKobold(unit_t& player, const std::shared_ptr<unit_t>& enemy) {
    player.order_attack(enemy, nullptr, 0);
    int frame = 0;
    for (; frame < 3600 && !player.status_active(orvane::item_effect_type::poison); ++frame)
      Frame();
    for (; frame < 3600 && enemy->skill.action != nullptr; ++frame) Frame();
    enemy->controller.reset();
  }
};

TEST_F(BattleMainRoad, TheFightClearsPlaysItsEndingAndIsSettledAsAWin) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->stage_number, 2);
  const std::shared_ptr<unit_t> enemy = UnitOfRace(*battle, kFightRace);
  ASSERT_TRUE(enemy);
  ASSERT_EQ(battle->current_units->units().size(), 2u) << "the player and the enemy, no box";
  enemy->controller.reset();  // held on its cell: what is looked at here is the end

  for (int frame = 0; frame < 30; ++frame) Frame();
  ASSERT_EQ(current_battle_system(), battle) << "nothing ends a battle by itself";
  EXPECT_EQ(enemy->cell, kEnemyCell);
  ExpectStandingOnItsCell(*enemy);
  ExpectStandingOnItsCell(*battle->player_control.unit());

  // The blow: the battle hears of the defeat (the enemy's tally opens) and, once its fall begins,
  // that it leaves (the tally is settled).
  orvane::battle::damage_by_ratio(*enemy, 1.0f);
  EXPECT_TRUE(enemy->dying);
  EXPECT_TRUE(battle->rewards.unit_drops.contains(enemy.get())) << "defeated";
  Frame();
  EXPECT_TRUE(enemy->death_motion_started);
  EXPECT_FALSE(battle->rewards.unit_drops.contains(enemy.get())) << "left";
  int fall = 1;
  for (; fall < 300 && enemy->list != nullptr; ++fall) {
    EXPECT_EQ(battle->battle_state, system_t::state_running) << "cleared only when it is gone";
    Frame();
  }
  EXPECT_TRUE(enemy->death_finished);
  EXPECT_EQ(enemy->body.alpha, 0) << "faded";
  EXPECT_EQ(UnitOfRace(*battle, kFightRace), nullptr) << "out of the list after " << fall;
  Frame();
  EXPECT_EQ(battle->battle_state, system_t::state_won) << "the stage cleared";
  EXPECT_TRUE(battle->ending) << "the ending plays";
  EXPECT_FALSE(battle->settled);

  // The ending ends the battle 2.5 s after the player's win motion began.
  const int frames = FramesUntilTheBattleEnds();
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 153);
  ExpectTheScriptWentOnWith(1, 1);
}

// The first action a unit begins: its id, and the time, index and count of each hit it queued.
struct BegunAction {
  int32_t id = 0;
  std::vector<std::tuple<double, int32_t, int32_t>> hits;
};

void NoteFirstAction(const unit_t& unit, BegunAction& begun) {
  if (begun.id != 0 || unit.skill.action == nullptr) return;
  begun.id = unit.skill.action->id;
  for (const unit_t::action_event_t& event : unit.queued_actions)
    begun.hits.emplace_back(event.time, event.hit_index, event.hit_count);
}

TEST_F(BattleMainRoad, AClickedEnemyIsApproachedAndBothBeginTheirAttacksWithTheirTimelines) {
  const auto [battle, player, enemy] = StartKoboldFight();
  ASSERT_TRUE(battle && player && enemy);
  const orvane::point_t start = player->cell;

  // What a click on the enemy orders; once the player stands, its attack command.
  player->order_attack(enemy, nullptr, 0);
  bool walked = false;
  BegunAction player_attack, enemy_attack;
  for (int frame = 0; frame < 1200 && (player_attack.id == 0 || enemy_attack.id == 0); ++frame) {
    Frame();
    walked = walked || player->path.walking;
    if (walked && !player->is_moving() && player_attack.id == 0)
      battle->player_control.command(1, false);
    NoteFirstAction(*player, player_attack);
    NoteFirstAction(*enemy, enemy_attack);
  }
  EXPECT_TRUE(walked);
  EXPECT_NE(player->cell, start);
  EXPECT_EQ(player_attack.id, 1) << "the swordsman's normal attack";
  using Hits = std::vector<std::tuple<double, int32_t, int32_t>>;
  EXPECT_EQ(player_attack.hits, (Hits{{0.3f, 1, 1}})) << "one hit 0.3 s in";
  EXPECT_TRUE(enemy_attack.id == 2 || enemy_attack.id == 5) << enemy_attack.id;
  EXPECT_EQ(enemy_attack.hits, (Hits{{0.4f, 1, 1}})) << "the kobold's timeline, for both";
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// Whether the head-up display's status column shows the condition.
bool IconShown(const system_t& battle, int32_t condition) {
  const auto& icons = battle.hud->status_icons;
  for (int32_t row = 0; row < icons.rows_shown; ++row)
    if (icons.row_ids[row] == condition) return true;
  return false;
}

TEST_F(BattleMainRoad, TheKoboldsAttackPoisonsThePlayerUntilItRunsOutAndHisHealHealsHim) {
  const skill_effects_services saved_effects = SkillEffectsServices();
  InstallSkillEffectServices();
  const auto [battle, player, enemy] = StartKoboldFight();
  ASSERT_TRUE(battle && player && enemy);

  PoisonedByTheKobold(*player, enemy);
  ASSERT_TRUE(player->status_active(orvane::item_effect_type::poison)) << output_;
  Frame();
  EXPECT_TRUE(IconShown(*battle, orvane::item_effect_type::poison));
  const float poisoned = player->hp;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(player->hp, poisoned) << "the poison ticks";
  for (int i = 0; i < 300 && player->status_active(orvane::item_effect_type::poison); ++i) Frame();
  EXPECT_FALSE(player->status_active(orvane::item_effect_type::poison)) << "five seconds at most";
  Frame();
  EXPECT_FALSE(IconShown(*battle, orvane::item_effect_type::poison));

  // His heal: a tenth of his hit points and 30 more, shown by a healing that follows him.
  const float hurt = player->hp;
  ASSERT_TRUE(player->start_action(kHealAction, 0));
  bool attached = false;
  for (int i = 0; i < 60 && player->hp == hurt; ++i) {
    Frame();
    attached = !player->body.attached_effects.empty();
  }
  EXPECT_FLOAT_EQ(player->hp, std::min(player->max_hp, hurt + 30 + 0.1f * player->max_hp));
  EXPECT_TRUE(attached) << "the healing";
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
  SkillEffectsServices() = saved_effects;
}

TEST_F(BattleMainRoad, TheAntidoteCuresTheKoboldsPoisonAndTheSalveAndPotionsHeal) {
  const auto [battle, player, enemy] = StartKoboldFight();
  ASSERT_TRUE(battle && player && enemy);
  PoisonedByTheKobold(*player, enemy);
  ASSERT_TRUE(player->status_active(orvane::item_effect_type::poison)) << output_;

  const auto item_avails = [](int16_t id) {
    return orvane::avails(orvane::resolve_item({id, 0, 0}));
  };
  EXPECT_TRUE(orvane::battle::use_item(*player, item_avails(41), false));
  EXPECT_FALSE(player->status_active(orvane::item_effect_type::poison)) << "the antidote";

  // The salve heals 30; the potions a battle uses by itself heal 50 and 30.
  for (const auto& [item, healed] : {std::pair{40, 30}, std::pair{42, 50}, std::pair{43, 30}}) {
    player->hp = 40;
    EXPECT_TRUE(orvane::battle::use_item(*player, item_avails(static_cast<int16_t>(item)), false));
    EXPECT_FLOAT_EQ(player->hp, 40 + healed) << "item " << item;
  }
}

// The item bar as a player uses it: D moves the selection and Space uses the selected slot; a click
// on a slot uses that slot. The fight itself gives a new player three salves in slot 0 and an
// antidote in slot 2, with nothing in his stock before.
TEST_F(BattleMainRoad, TheBarsAntidoteAndSalveAreUsedByKeysAndByClicksAndTheSalveCoolsDown) {
  const auto [battle, player, enemy] = StartKoboldFight();
  ASSERT_TRUE(battle && player && enemy);
  auto& control = battle->player_control;
  ASSERT_EQ(control.slot_count(0), 3) << "the salves the fight gives";
  ASSERT_EQ(control.slot_count(2), 1) << "the antidote the fight gives";
  PoisonedByTheKobold(*player, enemy);
  ASSERT_TRUE(player->status_active(orvane::item_effect_type::poison)) << output_;
  player->clear_order();

  const auto press = [this](SDL_Scancode key) {
    input_events::Key(key, true);
    Frame();
    input_events::Key(key, false);
    Frame();
  };
  press(SDL_SCANCODE_D);
  press(SDL_SCANCODE_D);
  ASSERT_EQ(control.selected_slot, 2);
  press(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(player->status_active(orvane::item_effect_type::poison)) << "the antidote";
  EXPECT_EQ(control.slot_count(2), 0);

  // A click on the salve's slot, as the bar lies on the screen. The head-up display reads the
  // pointer from the window, which this test has none of: it reads the point clicked.
  const auto& bar = battle->hud->command_bar;
  static POINT slot0;
  slot0 = {static_cast<LONG>(bar.x0), static_cast<LONG>(bar.y0)};
  struct Restored {
    UiPointerAccess saved = UiPointer;
    ~Restored() { UiPointer = saved; }
  } restored;
  UiPointer.position = [](POINT* out) { return *out = slot0, true; };
  const auto click = [&] {
    input_events::MoveTo(slot0.x, slot0.y);
    Frame();
    input_events::MouseButton(SDL_BUTTON_LEFT, true, slot0.x, slot0.y);
    Frame();
    input_events::MouseButton(SDL_BUTTON_LEFT, false, slot0.x, slot0.y);
    Frame();
  };
  player->hp = 40;
  const orvane::point_t stood = player->cell;
  click();
  EXPECT_FLOAT_EQ(player->hp, 70) << "the salve heals 30";
  EXPECT_EQ(control.slot_count(0), 2);
  EXPECT_TRUE(player->cell == stood && !player->is_moving()) << "a click on the bar walks nowhere";
  EXPECT_FALSE(bar.enabled[0]) << "shown cooling down";

  click();
  EXPECT_FLOAT_EQ(player->hp, 70) << "refused while it cools down";
  EXPECT_EQ(control.slot_count(0), 2);
  int waited = 0;
  for (; waited < 120 && !bar.enabled[0]; ++waited) Frame();
  EXPECT_TRUE(bar.enabled[0]) << "shown ready again";
  EXPECT_GT(waited, 45) << "a second's cooldown, three frames of it spent on the refused click";
  click();
  EXPECT_FLOAT_EQ(player->hp, std::min(player->max_hp, 100.0f));
  EXPECT_EQ(control.slot_count(0), 1);
}

TEST_F(BattleMainRoad, APlayerWhoFallsLosesTheFight) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player);
  player->kill();
  const int frames = FramesUntilTheBattleEnds();
  EXPECT_GT(frames, 30) << "its fall and the time its fade would take";
  EXPECT_LT(frames, 120);
  ExpectTheScriptWentOnWith(-1, 0);
}

// The exit question is asked as a link out of the battle asks it, and answered yes.
class BattleExitRoad : public BattleMainRoad, public testing::WithParamInterface<int32_t> {};

TEST_P(BattleExitRoad, AnExitAnsweredYesEndsTheFightByTheQuest) {
  const int32_t quest = GetParam();
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  // The sample fight is a quest's; the case without a quest takes it away.
  battle->quest = quest != 0 ? orvane::find_questinf(quest) : nullptr;
  if (quest != 0) {
    ASSERT_NE(battle->quest, nullptr);
    ASSERT_EQ(battle->quest->kind(), 1);
  }
  orvane::battle::event_t exit = orvane::battle::link_transition_t::leaving_battle().link;
  exit.marker_size = 0.0f;
  orvane::battle::start_link_transition(*battle, exit);
  Frame();
  const std::shared_ptr<menu2::CMenu2> question = battle->modal_menu.lock();
  ASSERT_TRUE(question) << "the question is asked";
  question->Input(menu2::SInputEvent{menu2::INPUT_UP, menu2::kPhasePress, 0, 0}, 0);
  question->Input(menu2::SInputEvent{menu2::INPUT_DECIDE, menu2::kPhasePress, 0, 0}, 0);

  EXPECT_GT(FramesUntilTheBattleEnds(), 0);
  EXPECT_NE(output_.find("battle: battle_exit: BtlArg0 " + std::to_string(quest) + ","),
            std::string::npos)
      << output_;
  ExpectTheScriptWentOnWith(quest == 0 ? 0 : 1, 0);
}

// No quest, and quest 1 of the sample's board, a delivery.
INSTANTIATE_TEST_SUITE_P(QuestKinds, BattleExitRoad, testing::Values(0, 1));

}  // namespace
