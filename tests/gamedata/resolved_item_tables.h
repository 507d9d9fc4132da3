// The tables behind the resolved-item suite, written before their first use: every test of the
// program sees the same rows, since the tables are read once per run.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "gamedata/ability_records.h"
#include "gamedata/action_records.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_records.h"
#include "gamedata/quest_title_records.h"
#include "gamedata/race_records.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {

// For records whose id field is an item_id. ExtraRow does not use it, because itemexinf_t stores
// the bare bits of the id.
template <typename Record>
Record KeyedRow(orvane::item_id id) {
  Record row{};
  row.id = id;
  return row;
}

inline orvane::iteminf_t ItemRow(orvane::item_id id, const char* name, int16_t kind,
                                 uint16_t subtype, int32_t sort_number = 0) {
  auto row = KeyedRow<orvane::iteminf_t>(id);
  std::strncpy(row.name, name, sizeof row.name - 1);
  row.kind = kind;
  row.subtype = subtype;
  row.sort_number = sort_number;
  return row;
}

inline orvane::weaponinf_t WeaponRow(orvane::item_id id, int32_t race) {
  auto row = KeyedRow<orvane::weaponinf_t>(id);
  row.race = race;
  return row;
}

inline orvane::itemexinf_t ExtraRow(orvane::item_id id) {
  orvane::itemexinf_t row{};
  row.id = id.bits();
  return row;
}

// Rows get this flag unless a caller passes other flags; a caller adding a further flag must
// combine it with this one or the effect is no longer described.
inline constexpr uint32_t kDescribed = 0x10000;

// A described leaf: its type (value effects) and its first and second values.
inline orvane::availinf_t EffectRow(int32_t id, int32_t kind, double type, double first,
                                    double second, uint32_t flags = kDescribed, int32_t next = 0) {
  // next names the row that follows in the same effect set, by id, and the default 0 ends the
  // chain.
  orvane::availinf_t row{};
  row.id = id;
  row.kind = kind;
  row.flags = flags;
  row.values[0] = type;
  row.values[1] = first;
  row.values[2] = second;
  row.next = next;
  return row;
}

// A status effect: its status index, inflict chance and success rate.
inline orvane::availinf_t StatusRow(int32_t id, double status, double inflict, double success,
                                    uint32_t flags = kDescribed, int32_t next = 0) {
  // Kind 15 leaves the first three values at 0 and keeps its own numbers in values 5 to 7.
  orvane::availinf_t row = EffectRow(id, 15, 0, 0, 0, flags, next);
  row.values[5] = status;
  row.values[6] = inflict;
  row.values[7] = success;
  return row;
}

inline orvane::titleinf_t TitleRow(uint32_t id, uint32_t flags, const char* name,
                                   const char* description) {
  orvane::titleinf_t row{};
  row.id = id;
  row.flags = flags;
  std::strncpy(row.name, name, sizeof row.name);
  std::strncpy(row.description, description, sizeof row.description);
  return row;
}

class ResolvedItemTables : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    using orvane::item_id;
    // Material 10 is listed twice, with 2 and 3, and material 13 has no item row, so code that
    // walks the materials meets a repeated item and a missing one.
    orvane::iteminf_t made = ItemRow({11, 0, 0}, "made", 1, 105, 1);
    made.materials[0] = {{12, 0, 0}, 1};
    made.materials[1] = {{10, 0, 0}, 2};
    made.materials[2] = {{10, 0, 0}, 3};
    made.materials[3] = {{13, 0, 0}, 1};  // no item row
    // Several gaps here matter to the tests: number 303 has a weapon row but no item row, and
    // sword 291 has an item row but no weapon row. The two 302 rows share sort number 2, so only
    // their ids can order them.
    WriteTable("item", Bytes(std::vector{
                           ItemRow({10, 0, 0}, "material", 1, 50, 3),
                           made,
                           ItemRow({12, 0, 0}, "charcoal", 1, 50, 4),
                           ItemRow({291, 0, 0}, "sword", 3, 300),
                           ItemRow({302, 0, 0}, "blade", 3, 302, 2),
                           ItemRow({302, 1, 0}, "rare blade", 3, 302, 2),
                           ItemRow({330, 0, 0}, "ring", 3, 335),
                           ItemRow({40, 0, 0}, "potion", 2, 0),
                           ItemRow({501, 0, 0}, "lamp", 5, 501),
                           ItemRow({502, 0, 0}, "table", 5, 502),
                           ItemRow({600, 0, 0}, "chair", 5, 600),
                           ItemRow({900, 0, 0}, "book", 900, 900),
                       }));
    // Weapon 303 attacks with 100, has two skills of kind-10 effects and effect set 100.
    orvane::weaponinf_t lance = WeaponRow({303, 0, 0}, 10);
    lance.attack = 100.0f;
    lance.critical = 0.05f;
    lance.charge = 1.5f;
    // Action 7 leads to ability 200 and action 8 to ability 210, which goes on to 211. Action 99
    // leads nowhere and has to be passed over.
    lance.actions[0] = 7;
    lance.actions[1] = 8;
    lance.actions[2] = 99;  // no action row
    lance.effect_set = 100;
    // Number 302 has two rows with the same id, for race 20 and then race 10. Their order matters:
    // when no race decides, the earlier row is taken, so swapping them changes what the tests
    // expect.
    WriteTable("btlWeapon",
               Fld1Of(std::vector{WeaponRow({302, 0, 0}, 20), WeaponRow({302, 0, 0}, 10), lance}));
    // The ring's set is the single status row 300, which has flag 0x100 beside the described flag.
    auto ring = KeyedRow<orvane::decorinf_t>({330, 0, 0});
    ring.effect_set = 300;
    WriteTable("btlDecor", Fld1Of(std::vector{ring}));
    orvane::itemexinf_t potion = ExtraRow({40, 0, 0});
    potion.effect_set = 400;
    WriteTable("btlItem", Fld1Of(std::vector{potion}));
    // The weapon's set runs 100, 101, 102, and its last row is not described. Row 200 stands
    // alone, 210 leads to 211, and 300 and 400 are the sets of the ring and the potion.
    WriteTable("btlAvail",
               Fld1Of(std::vector{
                   StatusRow(100, 9, 0.5, 0.2, kDescribed, 101),
                   EffectRow(101, 10, 1, 5, 0, kDescribed, 102),
                   EffectRow(102, 10, 2, 0.1, 0, 0),  // not described
                   EffectRow(200, 10, 6, 1.7, 0), EffectRow(210, 10, 2, 0.25, 0, kDescribed, 211),
                   EffectRow(211, 12, 0, 0, 0, kDescribed | 0x200),
                   StatusRow(300, 9, 0.5, 0.2, kDescribed | 0x100), EffectRow(400, 12, 0, 0, 0)}));
    orvane::actioninf_t first_skill{};
    first_skill.id = 7;
    first_skill.ability = 200;
    orvane::actioninf_t second_skill{};
    second_skill.id = 8;
    second_skill.ability = 210;
    WriteTable("btlAction", Fld1Of(std::vector{first_skill, second_skill}));
    // The table has its full expected length with zeros as the default, so entries that are not
    // set below read as 0.
    std::vector<float> config(orvane::btl_config_t::kExpectedCount, 0.0f);
    // The marker entries are NaN, not numbers to use. A NaN is unequal even to itself, so a check
    // for it needs isnan and not a comparison.
    for (uint32_t marker : orvane::btl_config_t::kMarkers) config[marker] = std::nanf("");
    config[56] = 0.1f;
    config[57] = 5.0f;
    WriteTable("btlConfig", Bytes(config));
    using orvane::titleinf_t;
    // The templates differ in their placeholders: one description takes a number through %d, and
    // the last row has %n in its name and two %s in its description. Rows 5 and 6 are ordinary
    // titles with different flags.
    WriteTable(
        "btlTitle",
        Fld1Of(std::vector{TitleRow(5, 0x21, "hidden", "kept"), TitleRow(6, 0x10, "plain", "shown"),
                           TitleRow(titleinf_t::kWeaponTemplate, 0, "%s master", "wields %s"),
                           TitleRow(titleinf_t::kEnemyTemplate, 0, "%s hunter", "%d defeated"),
                           TitleRow(titleinf_t::kOtherEnemyTemplate, 0, "%n%s", "%s%s")}));
    orvane::raceinf_t slime{};
    slime.race = 30;
    // The copy reads as many bytes as the field holds, so the literal must be at least that long.
    // Whoever reads this name has to stop at the size of the field.
    std::memcpy(slime.name, "Slime of the long marsh", sizeof slime.name);  // no terminator
    WriteTable("btlRace", Fld1Of(std::vector{slime}));
    // Only the chair gets a fixture row; the lamp and the table, also of item kind 5, have none.
    auto chair = KeyedRow<orvane::fixtureinf_t>({600, 0, 0});
    WriteTable("gldFixture", Bytes(std::vector{chair}));
  }
};

}  // namespace gamedata_test
