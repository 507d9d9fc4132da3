// The tables behind the resolved-item suite, written before their first use: every test of the
// program sees the same rows, since the tables are read once per run.
#pragma once

#include <cstring>
#include <vector>

#include "gamedata/item_records.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {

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
  row.words[0] = id.bits();
  return row;
}

class ResolvedItemTables : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    using orvane::item_id;
    WriteTable("item", Bytes(std::vector{
                           ItemRow({10, 0, 0}, "material", 1, 50, 3),
                           ItemRow({11, 0, 0}, "made", 1, 105, 1),
                           ItemRow({302, 0, 0}, "blade", 3, 302, 2),
                           ItemRow({302, 1, 0}, "rare blade", 3, 302, 2),
                           ItemRow({330, 0, 0}, "ring", 3, 335),
                           ItemRow({40, 0, 0}, "potion", 2, 0),
                           ItemRow({501, 0, 0}, "lamp", 5, 501),
                           ItemRow({502, 0, 0}, "table", 5, 502),
                           ItemRow({600, 0, 0}, "chair", 5, 600),
                           ItemRow({900, 0, 0}, "book", 900, 900),
                       }));
    WriteTable("btlWeapon",
               Fld1Of(std::vector{WeaponRow({302, 0, 0}, 20), WeaponRow({302, 0, 0}, 10),
                                  WeaponRow({303, 0, 0}, 10)}));
    auto ring = KeyedRow<orvane::decorinf_t>({330, 0, 0});
    WriteTable("btlDecor", Fld1Of(std::vector{ring}));
    WriteTable("btlItem", Fld1Of(std::vector{ExtraRow({40, 0, 0})}));
    auto chair = KeyedRow<orvane::fixtureinf_t>({600, 0, 0});
    WriteTable("gldFixture", Bytes(std::vector{chair}));
  }
};

}  // namespace gamedata_test
