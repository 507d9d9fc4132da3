// Weapon lines: numbers from the weapon row and the configuration, skills from the action rows.
#include "gamedata/weapon_description.h"

#include <algorithm>

#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_text.h"
#include "gamedata/description_value.h"
#include "gamedata/effect_description.h"
#include "gamedata/resolved_item.h"
#include "gamedata/weapon_attack.h"

namespace orvane {
namespace {

// The skills' effects ordered by kind, the first effect of each kind only.
std::vector<const availinf_t*> skill_effects(const weaponinf_t& weapon) {
  std::vector<const availinf_t*> effects;
  for (const int32_t action_id : weapon.actions) {
    const actioninf_t* action = find_actioninf(action_id);
    if (action == nullptr) continue;
    for (const availinf_t* effect : get_effect_list(*action)) {
      const auto place = std::lower_bound(
          effects.begin(), effects.end(), effect->kind,
          [](const availinf_t* listed, int32_t kind) { return listed->kind < kind; });
      if (place == effects.end() || (*place)->kind != effect->kind) effects.insert(place, effect);
    }
  }
  return effects;
}

// Attack and critical when not 0, charge always; at most `most` of them.
std::vector<description_line_t> number_lines(const item_t& item, const weaponinf_t& weapon,
                                             size_t most = 3) {
  std::vector<description_line_t> lines;
  const double attack = weapon_attack(item, weapon);
  if (attack != 0.0) lines.push_back({btl_text(190, "ATK"), {plus_number(attack)}});
  if (lines.size() < most && weapon.critical != 0.0f) {
    lines.push_back({btl_text(194, "CRT"), {percentage(weapon.critical, true)}});
  }
  if (lines.size() < most) lines.push_back({btl_text(206, "CHG"), {plus_number(weapon.charge)}});
  return lines;
}

}  // namespace

std::vector<std::string> weapon_description_lines(const item_t& item, const weaponinf_t& weapon) {
  std::vector<std::string> lines;
  for (const description_line_t& line : number_lines(item, weapon)) lines.push_back(line.text());
  append_effect_lines(lines, skill_effects(weapon), item);
  return lines;
}

std::string first_weapon_line(const item_t& item, const weaponinf_t& weapon) {
  return number_lines(item, weapon, 1).front().text();
}

}  // namespace orvane
