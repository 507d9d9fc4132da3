// What the battle-mode tests share: the interim units installed, battle fields written as side
// documents and built, and units of given races placed on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/mode/battle_field.h"
#include "battle/unit.h"
#include "battle/units/install_battle_units.h"
#include "tests/battle/field_test_support.h"
#include "tests/battle/side_documents.h"

namespace battle_test {

using orvane::point_t;
using orvane::battle::unit_t;

// Races by number, as the tables would give them.
inline const orvane::raceinf_t* Race(int32_t race) {
  static std::map<int32_t, orvane::raceinf_t> rows;
  orvane::raceinf_t& row = rows[race];
  row.race = race;
  return &row;
}

class BattleUnitsTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    InstallBattleUnitServices();
  }

  // A field whose cells 1 to 10 are open in both directions, with the given battle sections.
  std::shared_ptr<orvane::battle::field_t> MakeField(
      const std::string& name,
      std::initializer_list<std::pair<std::string, value_t>> sections = {}) {
    value_t document = Document(sections);
    value_t range = Numbers({0, 0, 25, 25});
    document.set_member("range", range);
    WriteSideDocument(name, document);
    return orvane::battle::field_t::create(nullptr, nullptr, nullptr, 1, name, {}, false);
  }

  // A unit of the side and race with the hit points, standing on the field at the cell and listed
  // in its units.
  static std::shared_ptr<unit_t> Place(const std::shared_ptr<orvane::battle::field_t>& field,
                                       point_t cell, int32_t side = 2, int32_t race = 100,
                                       float hp = 10) {
    auto unit = std::make_shared<unit_t>(nullptr, side);
    unit->race = Race(race);
    unit->is_party = side == 1;
    unit->max_hp = unit->hp = hp;
    unit->move_to_field(field, cell);
    field->units.add(unit);
    return unit;
  }
};

}  // namespace battle_test
