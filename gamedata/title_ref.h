// A typed title id resolved to what names it: a title row, a weapon's item, or an enemy's race row;
// its name and description, the weapon and enemy titles filled into their template rows.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/quest_title_records.h"
#include "gamedata/race_records.h"
#include "services/game_database.h"

namespace orvane {

struct title_ref_t {
  // The kinds in the top byte of a typed title id.
  static constexpr uint32_t kTableTitle = 0;
  static constexpr uint32_t kWeaponTitle = 1;
  static constexpr uint32_t kEnemyTitle = 2;
  static constexpr uint32_t kOtherEnemyTitle = 3;

  uint32_t id = 0;
  const titleinf_t* title = nullptr;
  const raceinf_t* race = nullptr;
  item_t item{};

  title_ref_t() = default;
  // Ids of 0x4000000 and above resolve to nothing.
  explicit title_ref_t(uint32_t typed_id);

  uint32_t kind() const { return id >> 24; }
  uint32_t number() const { return id & 0xFFFFFF; }

  std::string name() const;
  std::string description() const;
  // The name, except for a table title whose row hides it (flag 0x20).
  std::string display_name() const;
  // The title row's flag bit 0; without a row, whether the id names anything.
  bool fits_slot_0_2() const;
};

}  // namespace orvane
