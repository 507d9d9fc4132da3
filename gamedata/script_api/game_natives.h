// The game natives that other parts of the program call (the guild hall's alchemy rate and room
// list, the scenario's item names): each finds its own data and never throws.
#pragma once

#include <cstdint>

namespace orvane {

// The difficulty as the game information code reads it.
int32_t script_difficulty();
// The name of the player character of the race, from the temporary texts.
const char* script_unit_name(int32_t race);
// The item's display name with its plus level, from the temporary texts.
const char* script_item_name(uint32_t item);
// Moves up to the amount of the item from the free count into the fixture rental (a negative
// amount moves back); the amount moved, 0 for no item or amount 0.
int32_t move_to_fixture_rental(uint32_t item, int32_t amount);
// The player's free count of the item (owned and not lent out); 0 without a player.
int32_t free_item_count(uint32_t item);

}  // namespace orvane
