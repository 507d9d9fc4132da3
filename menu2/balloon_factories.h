// The balloon factories of the game's screens: a plain text, an item (name, rarity, description
// and an optional extra line) and a recipe (the required items with owned and needed counts).
// Each call makes a fresh content laid out once, and its balloon at full texture size.
#pragma once

#include <string>

#include "menu2/balloon.h"
#include "menu2/recipe_balloon.h"
#include "services/game_database.h"

namespace orvane {

BalloonFactory make_text_balloon(std::string text);
BalloonFactory make_item_balloon(const item_t& item, bool with_extra_line);
// The recipe's own item is not shown: the balloon lists what it needs.
BalloonFactory make_recipe_balloon(const item_t& item, recipe_requirements_t requirements);

}  // namespace orvane
