// What the unit tests share: the units' bodies installed, fresh hit decks, a seeded generator, and
// rows made by the test (a race with flat growth, an enemy row, a player character).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "battle/unit.h"
#include "battle/units/install_battle_units.h"
#include "battle/units/rate_deck_cache.h"
#include "core/random.h"
#include "gamedata/player/unit.h"
#include "tests/battle/field_test_support.h"

namespace units_test {

using orvane::battle::unit_t;

class UnitsTest : public battle_test::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    InstallBattleUnitServices();
    orvane::battle::reset_rate_deck_cache();
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    race_.race = 100;
    race_.hp_a = 40;
    race_.hp_c = 10;
    race_.power_e = 8;
    race_.power_f = 1;
    enemy_.race = 100;
  }

  // An enemy of the test's race at the level.
  std::shared_ptr<unit_t> Enemy(int32_t level = 1, bool variant2 = false, bool tally = false) {
    return unit_t::construct_enemy(nullptr, nullptr, &race_, &enemy_, level, false, variant2,
                                   tally);
  }

  // A player character of the test's race at level 1, wearing the weapon row when one is given.
  std::shared_ptr<orvane::usual::unit_t> Character(const orvane::weaponinf_t* weapon = nullptr) {
    auto character = std::make_shared<orvane::usual::unit_t>();
    character->race_record = &race_;
    character->level.level = 1;
    character->equips[orvane::usual::EQUIPTYPE_Weapon].weapon = weapon;
    return character;
  }

  orvane::raceinf_t race_{};
  orvane::enemyinf_t enemy_{};
};

}  // namespace units_test
