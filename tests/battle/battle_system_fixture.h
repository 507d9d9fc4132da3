// What the battle-mode tests on the headless device share: the battle's services installed, a
// player without characters, battle fields of given numbers and enemies placed on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/units/install_battle_units.h"
#include "battle/units/skin/make_skin.h"
#include "core/settings.h"
#include "script/script_vars.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/field_mode_fixture.h"

namespace battle_test {

class BattleSystemTest : public field_test::FieldModeFixture {
 protected:
  using system_t = orvane::battle::system_t;

  void SetUp() override {
    FieldModeFixture::SetUp();
    if (IsSkipped()) return;
    InstallBattleServices();
    InstallBattleUnitServices();
    SetScriptVar("PlusMode", 0);
    saved_speed_ = Settings.BattleSpeed;
    // A player without characters: the tables of this suite hold no player rows.
    orvane::usual::users().push_back(std::make_shared<orvane::usual::user_t>());
  }
  void TearDown() override {
    orvane::usual::clear_users();
    Settings.BattleSpeed = saved_speed_;
    FieldModeFixture::TearDown();
  }

  // A battle field of the number with open cells 1 to 10.
  static orvane::battle::field_t& AddField(system_t& battle, int32_t number) {
    const std::string name = "battle" + std::to_string(number);
    WriteSideDocument(name, Document({{"range", Numbers({0, 0, 25, 25})}}));
    auto& field = *battle.add_field(number, name).first->second;
    return dynamic_cast<orvane::battle::field_t&>(field);
  }

  static std::shared_ptr<unit_t> Enemy(orvane::battle::field_t& field, point_t cell) {
    auto unit = std::make_shared<unit_t>(nullptr, 2);
    unit->race = Race(100);
    unit->max_hp = unit->hp = 10;
    unit->move_to_field(std::static_pointer_cast<orvane::battle::field_t>(field.shared_from_this()),
                        cell);
    field.units.add(unit);
    return unit;
  }

  // A party unit of 10 hit points with a null skin at the cell of the current field, bound as the
  // player.
  static unit_t* BindPlayer(system_t& battle, point_t cell) {
    auto player = std::make_shared<unit_t>(&battle, 1);
    player->body.skin = orvane::battle::make_null_skin(&battle, nullptr);
    player->is_party = true;
    player->max_hp = player->hp = 10;
    player->move_to_field(battle.current_field, cell);
    battle.player_control.bind(player, nullptr);
    return player.get();
  }

  int32_t saved_speed_ = 0;
};

// A battle over field 1 with the player bound at cell (1, 1); deleted at the end.
class BattleWithPlayerTest : public BattleSystemTest {
 protected:
  void SetUp() override {
    BattleSystemTest::SetUp();
    if (IsSkipped()) return;
    battle_ = new system_t("battle_test");
    field_ = &AddField(*battle_, 1);
    ASSERT_TRUE(battle_->switch_field(battle_->fields.begin()));
    player_ = BindPlayer(*battle_, {1, 1});
  }
  void TearDown() override {
    delete battle_;
    BattleSystemTest::TearDown();
  }

  system_t* battle_ = nullptr;
  orvane::battle::field_t* field_ = nullptr;
  unit_t* player_ = nullptr;
};

}  // namespace battle_test
