// The item's description lines gathered from its weapon row and its effect list.
#include "gamedata/item_descriptions.h"

#include <functional>

#include "gamedata/effect_description.h"
#include "gamedata/weapon_description.h"

namespace orvane {
namespace {

using line_test_t = std::function<bool(const std::string&)>;

// The first line that passes, weapon lines first, then effect by effect.
std::string first_line(const item_t& item, const effect_list_t& effects, const weaponinf_t* weapon,
                       const line_test_t& passes) {
  if (weapon != nullptr) {
    for (const std::string& line : weapon_description_lines(item, *weapon)) {
      if (passes(line)) return line;
    }
  }
  for (const availinf_t* effect : effects) {
    for (const std::string& line : effect_description_lines(*effect, item)) {
      if (passes(line)) return line;
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> item_description_lines(const weaponinf_t* weapon,
                                                const effect_list_t& effects, const item_t& item) {
  std::vector<std::string> lines;
  if (weapon != nullptr) lines = weapon_description_lines(item, *weapon);
  append_effect_lines(lines, effects, item);
  return lines;
}

std::string item_first_description(const item_t& item, const effect_list_t& effects,
                                   const weaponinf_t* weapon) {
  if (weapon != nullptr) return first_weapon_line(item, *weapon);
  return first_line(item, effects, nullptr, [](const std::string&) { return true; });
}

std::string item_attack_line(const item_t& item, const effect_list_t& effects,
                             const weaponinf_t* weapon) {
  return first_line(item, effects, weapon,
                    [](const std::string& line) { return line.starts_with("ATK"); });
}

std::string first_description_text(const item_t& item) {
  // A weapon's first line comes before any effect's: its effects need no expanding.
  if (item.weapon != nullptr) return first_weapon_line(item, *item.weapon);
  return item_first_description(item, avails(item), nullptr);
}

}  // namespace orvane
