// A weapon's attack with the rare item's raise.
#include "gamedata/weapon_attack.h"

#include "gamedata/btl_config.h"
#include "gamedata/resolved_item.h"

namespace orvane {
namespace {

constexpr uint32_t kRareAttackFactor = 56;
constexpr uint32_t kRareAttackBonus = 57;

}  // namespace

double weapon_attack(const item_t& item, const weaponinf_t& weapon) {
  const double attack = weapon.attack;
  if (id_of(item).style != 1) return attack;
  return attack * (1.0 + btl_config_float(kRareAttackFactor, 0.0f)) +
         btl_config_float(kRareAttackBonus, 0.0f);
}

}  // namespace orvane
