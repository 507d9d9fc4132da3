// The game functions over the player's data and items: the information codes in their three views,
// item names and materials, the stock with its rentals, external counters and recipe flags, the sell
// list, the five item slots and the two high-score functions that do nothing.
#include <string>

#include "gamedata/item_display_name.h"
#include "gamedata/player/record_texts.h"
#include "gamedata/player/saturated.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_information.h"
#include "gamedata/script_api/game_script_functions.h"
#include "gamedata/script_api/script_records.h"
#include "script/script_value.h"

namespace orvane {
namespace {

using usual::saturated_i32;
using usual::user_t;

// Thin bindings turn a script's plain numbers into item keys and typed values and return numbers,
// texts or record copies. The coded reads and writes go through the information functions, while
// work on the stock, recipes, sell list and slots runs in a lambda under with_current_player,
// whose first argument is what the script gets on failure. The setters for free, total and rental
// counts work by difference: they read the present counter, then hand the clamped difference to
// the user's own adding or moving method. kRows ties the functions to their script names.
item_id key_of(uint32_t item) { return item_id::from_bits(item); }

// The three views of a coded read: a signed number, a real, a text.
int32_t get_ginf_i(int32_t code, int32_t index) {
  // A 0 is ambiguous for the script: it can be the stored value or the answer for an unknown code
  // or index.
  return read_game_information(code, index).to_int();
}
double get_ginf_f(int32_t code, int32_t index) {
  return read_game_information(code, index).to_double();
}
const char* get_ginf_s(int32_t code, int32_t index) {
  // The text may be a temporary that ends with this statement, so the script is given
  // ScriptTempText's pointer and not the string's own.
  return ScriptTempText(read_game_information(code, index).to_text().c_str());
}
bool set_ginf_i(int32_t code, int32_t index, int32_t value) {
  return write_game_information(code, index, script_value_t::from_int(value));
}
bool set_ginf_f(int32_t code, int32_t index, double value) {
  return write_game_information(code, index, script_value_t::from_double(value));
}
bool set_ginf_s(int32_t code, int32_t index, const char* value) {
  // A null pointer is written as an empty text, so from_text never receives null.
  return write_game_information(code, index, script_value_t::from_text(value ? value : ""));
}

int32_t get_uinf_i(int32_t race, int32_t code, int32_t index) {
  return read_unit_information(race, code, index).to_int();
}
double get_uinf_f(int32_t race, int32_t code, int32_t index) {
  return read_unit_information(race, code, index).to_double();
}
const char* get_uinf_s(int32_t race, int32_t code, int32_t index) {
  return ScriptTempText(read_unit_information(race, code, index).to_text().c_str());
}
bool set_uinf_i(int32_t race, int32_t code, int32_t index, int32_t value) {
  return write_unit_information(race, code, index, script_value_t::from_int(value));
}
bool set_uinf_f(int32_t race, int32_t code, int32_t index, double value) {
  return write_unit_information(race, code, index, script_value_t::from_double(value));
}
bool set_uinf_s(int32_t race, int32_t code, int32_t index, const char* value) {
  return write_unit_information(race, code, index, script_value_t::from_text(value ? value : ""));
}

const char* get_item_name(uint32_t item, bool debug) {
  const std::string name = RunGameNative(std::string(), [&] {
    const item_t resolved = resolve_item(key_of(item));
    return debug ? debug_text(resolved) : item_name(resolved);
  });
  // An exception in either branch leaves the name empty, so the script then gets an empty text.
  // The local string ends at the return, hence the temporary text.
  return ScriptTempText(name.c_str());
}

int32_t get_material_count(uint32_t item) {
  return with_current_player(0, [&](user_t& user) {
    // The script sees 0 both for an item without materials and for a failed call.
    return static_cast<int32_t>(user.materials_of(key_of(item)).size());
  });
}

item_count_t get_material_element(uint32_t item, int32_t index) {
  return with_current_player(item_count_t{}, [&](user_t& user) {
    const auto& materials = user.materials_of(key_of(item));
    // The sign is tested before the cast, since -1 as size_t would be a huge index. With three
    // materials the indexes 0 to 2 give an element, and 3 gives a default record, the same as a
    // failure.
    return index >= 0 && static_cast<size_t>(index) < materials.size()
               ? materials[static_cast<size_t>(index)]
               : item_count_t{};
  });
}

ITEMSTOCK find_item(uint32_t item, bool same_style, bool same_plus) {
  return with_current_player(ITEMSTOCK{}, [&](user_t& user) {
    return user.sum_stock(key_of(item), same_style, same_plus);
  });
}

ITEMSTOCK get_item(uint32_t item) {
  // The entry is returned by value, so a script that changes the fields of its record leaves the
  // player's stock as it was.
  return with_current_player(ITEMSTOCK{}, [&](user_t& user) { return user.stock(key_of(item)); });
}

int32_t add_item_count(uint32_t item, int32_t delta) {
  return with_current_player(
      0, [&](user_t& user) { return user.add_item_count(key_of(item), delta); });
}

// Adds what takes one counter of the entry to the wanted value; the difference is made wide and
// held at the 32-bit ends.
template <typename Counter>
int32_t add_item_count_to(uint32_t item, int32_t wanted, Counter counter) {
  // The counter argument picks which field is compared with the wanted value; the change itself
  // goes through add_item_count in either case, and its result is returned.
  return with_current_player(0, [&](user_t& user) {
    const item_id key = key_of(item);
    if (key.is_none()) return 0;
    // With 7 held and 10 wanted the step is +3; with 10 held and 7 wanted it is -3. Wanting
    // 2147483647 over a counter of -1 makes 2147483648, which would overflow 32 bits and is held
    // at 2147483647.
    return user.add_item_count(key, saturated_i32(int64_t{wanted} - counter(user.stock(key))));
  });
}

int32_t set_free_item_count(uint32_t item, int32_t count) {
  return add_item_count_to(item, count, [](const ITEMSTOCK& stock) { return stock.count; });
}

int32_t set_total_item_count(uint32_t item, int32_t total) {
  // The total is compared here, not the free count: with 5 free, 8 in total and 10 wanted, the
  // step is +2, not +5.
  return add_item_count_to(item, total, [](const ITEMSTOCK& stock) { return stock.total; });
}

int32_t add_rental_item(uint32_t item, int32_t amount, int32_t kind) {
  return with_current_player(
      0, [&](user_t& user) { return user.move_to_rental(key_of(item), kind, amount); });
}

int32_t set_rental_item(uint32_t item, int32_t count, int32_t kind) {
  return with_current_player(0, [&](user_t& user) {
    const item_id key = key_of(item);
    // The kind is checked before it indexes the rentals array below; a refusal returns 0, the same
    // as when nothing had to move.
    if (key.is_none() || kind < 0 || kind >= usual::BTLRENTAL_MAX) return 0;
    const int32_t rental = user.stock(key).rentals[kind];
    // A wanted count of 2 over a rental of 5 asks for -3, which moves three back to the free
    // count.
    return user.move_to_rental(key, kind, saturated_i32(int64_t{count} - rental));
  });
}

bool is_external_index(int32_t index) { return index >= 0 && index < usual::ITEM_EXTERNAL_MAX; }

// The counter becomes the value held at the 32-bit ends; the change made is returned.
int32_t store_external(user_t& user, item_id key, int32_t index, int64_t value) {
  // Neither the key nor the index is checked here, so callers must do both first. The counter is a
  // reference into the player's entry, which is why the old value is copied before the assignment.
  int32_t& counter = user.stock_for_write(key).external[index];
  const int32_t old = counter;
  counter = saturated_i32(value);
  // The result is the change after clamping: adding 10 to 2147483640 stores 2147483647 and returns
  // 7. The difference is clamped as well, because a jump from the lowest to the highest value does
  // not fit in 32 bits.
  return saturated_i32(int64_t{counter} - old);
}

int32_t add_item_external_value(uint32_t item, int32_t index, int32_t delta) {
  return with_current_player(0, [&](user_t& user) {
    const item_id key = key_of(item);
    // A delta of 0 leaves before store_external, so stock_for_write is not called for a change
    // that does nothing.
    if (key.is_none() || delta == 0 || !is_external_index(index)) return 0;
    // The sum is made in 64 bits, so it reaches store_external unwrapped and is clamped only
    // there.
    return store_external(user, key, index, int64_t{user.stock(key).external[index]} + delta);
  });
}

int32_t set_item_external_value(uint32_t item, int32_t index, int32_t value) {
  return with_current_player(0, [&](user_t& user) {
    const item_id key = key_of(item);
    if (key.is_none() || !is_external_index(index)) return 0;
    // The value replaces the counter, and the script gets the difference: setting 4 over 9 returns
    // -5, and setting an equal value returns 0.
    return store_external(user, key, index, value);
  });
}

bool set_recipe(uint32_t item, bool known) {
  return with_current_player(false,
                             [&](user_t& user) { return user.set_recipe(key_of(item), known); });
}

bool set_recipe_book(uint32_t item, bool known) {
  return with_current_player(false, [&](user_t& user) {
    // The test for no item comes first, so set_recipe_book is not called with an empty key.
    return !key_of(item).is_none() && user.set_recipe_book(key_of(item), known);
  });
}

bool clear_sell_item() {
  return with_current_player(false, [](user_t& user) {
    user.sell_items.clear();
    // True even when the list was already empty; false comes only from the failure value.
    return true;
  });
}

bool is_sell_item(uint32_t item) {
  return with_current_player(false, [&](user_t& user) {
    return !key_of(item).is_none() && user.sell_items.contains(key_of(item));
  });
}

bool set_sell_item(uint32_t item, bool on) {
  return with_current_player(false, [&](user_t& user) {
    const item_id key = key_of(item);
    if (key.is_none()) return false;
    if (on) {
      user.sell_items.insert(key);
    } else {
      user.sell_items.erase(key);
    }
    // True means the request was accepted, not that the list changed: inserting a listed item or
    // erasing an unlisted one also ends here.
    return true;
  });
}

uint32_t get_item_slot(int32_t slot) {
  return with_current_player(0u, [&](user_t& user) {
    // An index outside the array reads as 0. The unsigned literals match the uint32_t result type
    // taken from the failure value.
    return slot >= 0 && static_cast<size_t>(slot) < user.itemslots.size()
               ? user.itemslots[static_cast<size_t>(slot)].bits()
               : 0u;
  });
}

bool set_item_slot(int32_t slot, uint32_t item) {
  return with_current_player(false, [&](user_t& user) {
    // The cast turns a negative slot into a large number, -1 into 4294967295, before set_item_slot
    // sees it. The script gets only the changed flag of the result.
    return user.set_item_slot(static_cast<uint32_t>(slot), key_of(item)).changed;
  });
}

// The high scores are kept nowhere.
bool no_high_score() { return false; }

// Scripts call by the quoted names, so a C++ function can be renamed freely while a changed string
// breaks its callers. Both high-score names share one function that returns false.
constexpr ScriptRow kRows[] = {
    ScriptFunction<"get_ginf_i_", get_ginf_i>,
    ScriptFunction<"get_ginf_f_", get_ginf_f>,
    ScriptFunction<"get_ginf_s_", get_ginf_s>,
    ScriptFunction<"set_ginf_i_", set_ginf_i>,
    ScriptFunction<"set_ginf_f_", set_ginf_f>,
    ScriptFunction<"set_ginf_s_", set_ginf_s>,
    ScriptFunction<"get_uinf_i_", get_uinf_i>,
    ScriptFunction<"get_uinf_f_", get_uinf_f>,
    ScriptFunction<"get_uinf_s_", get_uinf_s>,
    ScriptFunction<"set_uinf_i_", set_uinf_i>,
    ScriptFunction<"set_uinf_f_", set_uinf_f>,
    ScriptFunction<"set_uinf_s_", set_uinf_s>,
    ScriptFunction<"get_item_name_", get_item_name>,
    ScriptFunction<"get_material_count", get_material_count>,
    ScriptFunction<"get_material_element_", get_material_element>,
    ScriptFunction<"find_item_", find_item>,
    ScriptFunction<"get_item_", get_item>,
    ScriptFunction<"add_item_count_", add_item_count>,
    ScriptFunction<"set_free_item_count_", set_free_item_count>,
    ScriptFunction<"set_total_item_count_", set_total_item_count>,
    ScriptFunction<"add_rental_item_", add_rental_item>,
    ScriptFunction<"set_rental_item_", set_rental_item>,
    ScriptFunction<"add_item_external_value_", add_item_external_value>,
    ScriptFunction<"set_item_external_value_", set_item_external_value>,
    ScriptFunction<"set_recipe_", set_recipe>,
    ScriptFunction<"set_recipe_book_", set_recipe_book>,
    ScriptFunction<"clear_sell_item", clear_sell_item>,
    ScriptFunction<"is_sell_item", is_sell_item>,
    ScriptFunction<"set_sell_item_", set_sell_item>,
    ScriptFunction<"get_item_slot_", get_item_slot>,
    ScriptFunction<"set_item_slot_", set_item_slot>,
    ScriptFunction<"capture_high_score", no_high_score>,
    ScriptFunction<"has_high_score", no_high_score>,
};

}  // namespace

// The rows have static storage, so the span stays valid after the call.
std::span<const ScriptRow> player_data_function_rows() { return kRows; }

}  // namespace orvane
