// The tables behind the player-data suite, written before their first use: two player races (one
// with a PlusMode row) with their starting equipment, the configuration numbers a new player
// reads, materials, a made item, a recipe book, weapons and a decoration with its effects.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gamedata/ability_records.h"
#include "gamedata/btl_config.h"
#include "gamedata/player/user.h"
#include "gamedata/race_records.h"
#include "script/script_vars.h"
#include "tests/gamedata/resolved_item_tables.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {

inline constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
inline constexpr int64_t kStartMoney = 1000;
inline constexpr int32_t kStartReliability = 50;
inline constexpr uint32_t kLevelCap = 50;

inline orvane::raceinf_t RaceRow(int32_t race, float hp_a, float power_e, const char* name = "") {
  orvane::raceinf_t row{};
  row.race = race;
  std::strncpy(row.name, name, sizeof row.name - 1);
  row.hp_a = hp_a;
  row.power_e = power_e;
  return row;
}

inline orvane::playerinf_t PlayerRow(uint32_t race, float start, float growth, float offset,
                                     orvane::item_id first_item = {}) {
  orvane::playerinf_t row{};
  row.race = race;
  row.exp_start = start;
  row.exp_growth = growth;
  row.exp_offset = offset;
  row.first_item = first_item;
  return row;
}

// The items of the suite.
inline constexpr orvane::item_id kPotion{200, 0, 0};     // stacks to 999
inline constexpr orvane::item_id kMaterialA{100, 0, 0};  // stacks to 9999
inline constexpr orvane::item_id kMaterialARare{100, 1, 0};
inline constexpr orvane::item_id kMaterialAPlus{100, 0, 2};
inline constexpr orvane::item_id kMaterialB{101, 0, 0};
inline constexpr orvane::item_id kMade{300, 0, 0};  // 2 of A and 1 of B; stacks to 999
inline constexpr orvane::item_id kTaughtToo{301, 0, 0};
inline constexpr orvane::item_id kBook{900, 0, 0};  // teaches kMade and kTaughtToo
inline constexpr orvane::item_id kLoopingBook{910, 0, 0};
inline constexpr orvane::item_id kOtherLoopingBook{911, 0, 0};
inline constexpr orvane::item_id kNoRecord{777, 0, 0};
inline constexpr orvane::item_id kSword{302, 0, 0};  // race 10's, attack 30
inline constexpr orvane::item_id kRareSword{302, 1, 0};
inline constexpr orvane::item_id kAxe{303, 0, 0};    // either race's, attack 10
inline constexpr orvane::item_id kStaff{304, 0, 0};  // race 20's
inline constexpr orvane::item_id kRing{330, 0, 0};   // HP +5 and +10 %, power +2
inline constexpr orvane::item_id kCharm{331, 0, 0};  // a decoration side without a row

inline orvane::availinf_t ValueEffect(int32_t id, double type, double flat, double rate,
                                      int32_t next) {
  orvane::availinf_t row{};
  row.id = id;
  row.kind = 10;
  row.values[0] = type;
  row.values[1] = flat;
  row.values[2] = rate;
  row.next = next;
  return row;
}

inline orvane::weaponinf_t Weapon(orvane::item_id id, int32_t race, float attack, float critical) {
  orvane::weaponinf_t row = WeaponRow(id, race);
  row.attack = attack;
  row.critical = critical;
  return row;
}

// The configuration numbers: 139 entries, NaN at the markers and at the entries a test leaves out.
inline std::vector<float> ConfigEntries() {
  std::vector<float> entries(orvane::btl_config_t::kExpectedCount, 0.0f);
  for (uint32_t marker : orvane::btl_config_t::kMarkers) entries[marker] = kMissing;
  entries[0] = kStartReliability;
  entries[1] = kStartMoney;
  entries[3] = kMissing;  // the guild rank's bounds fall back to 1 and 99
  entries[4] = kMissing;
  entries[17] = 1;  // initial level
  entries[18] = 5;  // initial level with PlusOnly
  entries[48] = kLevelCap + 0.7f;
  entries[56] = 0.5f;  // a rare weapon's attack x 1.5 + 2
  entries[57] = 2.0f;
  return entries;
}

class PlayerTables : public TableFileHarness {
 protected:
  static constexpr uint32_t kPlus = orvane::styled_race_id::kPlusMode;

  void SetUp() override {
    TableFileHarness::SetUp();
    WriteTable("btlConfig", Bytes(ConfigEntries()));
    WriteTable("btlRace",
               Fld1Of(std::vector{RaceRow(10, 200, 30, "first"), RaceRow(20, 150, 40, "second")}));
    WriteTable("btlPlayer", Fld1Of(std::vector{PlayerRow(10, 1000, 0.9f, 0, kSword),
                                               PlayerRow(20, 100, 1.0f, 10, kRing),
                                               PlayerRow(20 | kPlus, 80, 1.0f, 10, kRing)}));
    WriteItemTables();
    ClearScriptVars();
    orvane::usual::clear_users();
  }

  void WriteItemTables() {
    using orvane::iteminf_t;
    iteminf_t made = ItemRow(kMade, "made", 1, 105, 5);
    made.materials[0] = {kMaterialA, 2};
    made.materials[1] = {kMaterialB, 1};
    WriteTable("item", Bytes(std::vector{
                           ItemRow(kMaterialA, "material a", 1, 50, 2),
                           ItemRow(kMaterialARare, "material a", 1, 50, 2),
                           ItemRow(kMaterialB, "material b", 1, 50, 3),
                           ItemRow(kPotion, "potion", 2, 0, 4),
                           made,
                           ItemRow(kTaughtToo, "taught", 1, 105, 6),
                           ItemRow(kSword, "sword", 3, 302, 7),
                           ItemRow(kRareSword, "sword", 3, 302, 7),
                           ItemRow(kAxe, "axe", 3, 303, 8),
                           ItemRow(kStaff, "staff", 3, 304, 9),
                           ItemRow(kRing, "ring", 3, 335, 10),
                           ItemRow(kCharm, "charm", 3, 331, 11),
                           ItemRow(kBook, "book", 900, 900, 1),
                       }));
    orvane::recipeinf_t book{};
    book.id = kBook;
    book.taught[0] = kMade;
    book.taught[3] = kTaughtToo;
    orvane::recipeinf_t looping{};  // lists itself and the other looping book
    looping.id = kLoopingBook;
    looping.taught[0] = kLoopingBook;
    looping.taught[1] = kOtherLoopingBook;
    looping.taught[2] = kPotion;
    orvane::recipeinf_t other = looping;
    other.id = kOtherLoopingBook;
    WriteTable("btlRecipe", Fld1Of(std::vector{book, looping, other}));
    WriteTable("btlWeapon",
               Fld1Of(std::vector{Weapon(kSword, 10, 30, 0.05f), Weapon(kAxe, -1, 10, 0.1f),
                                  Weapon(kStaff, 20, 20, 0)}));
    auto ring = KeyedRow<orvane::decorinf_t>(kRing);
    ring.effect_set = 1;
    WriteTable("btlDecor", Fld1Of(std::vector{ring}));
    WriteTable("btlAvail", Fld1Of(std::vector{ValueEffect(1, 24, 5, 0.1, 2),
                                              ValueEffect(2, 1, 2, std::nan(""), 3),
                                              ValueEffect(3, 5, 0.02, 0, 0)}));
  }

  void TearDown() override {
    orvane::usual::clear_users();
    ClearScriptVars();
    TableFileHarness::TearDown();
  }
};

}  // namespace gamedata_test
