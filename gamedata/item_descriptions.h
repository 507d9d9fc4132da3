// The description lines screens show for an item: its weapon's lines, then each effect's; the
// first of them, and the first attack line.
#pragma once

#include <string>
#include <vector>

#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"

namespace orvane {

std::vector<std::string> item_description_lines(const weaponinf_t* weapon,
                                                const effect_list_t& effects, const item_t& item);

// The first weapon line, else the first line of the first effect that gives one; else empty.
std::string item_first_description(const item_t& item, const effect_list_t& effects,
                                   const weaponinf_t* weapon);

// The first line beginning with the bytes "ATK", weapon lines first; else empty.
std::string item_attack_line(const item_t& item, const effect_list_t& effects,
                             const weaponinf_t* weapon);

// `item_first_description` of the item's own effects and weapon row.
std::string first_description_text(const item_t& item);

}  // namespace orvane
