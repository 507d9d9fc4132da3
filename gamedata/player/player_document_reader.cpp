// Reading one player object: the plain numbers, the stock, quests, titles and title sets, pending
// items, screen states and documents, the battle logs, and the units; the keys of older layouts are
// read only where the current key is missing.
#include "gamedata/player/player_document_reader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gamedata/item_records.h"
#include "gamedata/player/unit_document_reader.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

using j2b::array_t;
using j2b::value_t;

// Gives null both for a missing key and for a value that is not an array, so callers treat the two
// alike: an "items1" that holds a number makes read_stock go on to "items".
const array_t* member_array(const value_t& object, const std::string& key) {
  const value_t* member = document_member(object, key);
  return member == nullptr ? nullptr : member->get_array();
}

// Element i into slot i, for the elements that are numbers.
template <typename Number>
void put_numbers(const array_t& elements, std::optional<Number> (*convert)(const value_t&),
                 size_t limit, Number* slots) {
  // An element that is not a number leaves its slot at the value it had, and the elements after it
  // still go to their own index. Elements past the limit are ignored, which keeps the writes
  // inside the caller's slots.
  for (size_t i = 0; i < std::min(elements.size(), limit); ++i) {
    if (const auto number = convert(elements[i])) slots[i] = *number;
  }
}

std::optional<int32_t> int_of(const value_t& value) { return document_int(value); }
// The none id comes back as a value, not as nullopt. Callers that fill maps or sets test is_none()
// themselves, while the item slots take it, since there it stands for a slot's content.
std::optional<item_id> item_of(const value_t& value) {
  const std::optional<uint32_t> bits = document_uint(value);
  if (!bits) return std::nullopt;
  return item_id::from_bits(*bits);
}

// Each (first, second) pair of a flat array whose two elements are numbers.
template <typename Visit>
void for_each_number_pair(const array_t& elements, Visit visit) {
  // The i + 1 test drops a last element without a partner: five elements give the pairs (0, 1) and
  // (2, 3). A pair with a bad half is skipped whole, so later pairs stay aligned.
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    // The visitors in read_quests and read_word_pairs dereference their conversions without a
    // check, relying on this test of both halves.
    if (document_number(elements[i]) && document_number(elements[i + 1])) {
      visit(elements[i], elements[i + 1]);
    }
  }
}

// Money and reliability go through their setters and keep the new player's values when the key is
// missing; the other numbers here fall back to 0.
void read_plain_numbers(user_t& user, const value_t& player, script_var_view_t variables) {
  if (const auto money = member_int64(player, "money")) user.set_money(*money);
  if (const auto reliability = member_int(player, "reliability")) {
    user.set_reliability(*reliability);
  }
  user.oracle = member_int(player, "oracle").value_or(0);
  user.battle_log.latest_battle_race = member_int(player, "latest_battle_race").value_or(0);
  user.reward_money = member_int64(player, "reward_money").value_or(0);
  user.reward_reliability = member_int(player, "reward_reliability").value_or(0);
  // A guild rank already in the variables wins over the document. Only when it is 0 is the
  // player's own rank used, "guild_rank" first and the older "guild_level" after it.
  if (variables.get("GuildRank") != 0) return;
  std::optional<int32_t> rank = member_int(player, "guild_rank");
  if (!rank) rank = member_int(player, "guild_level");
  if (rank) set_guild_rank(*rank, variables);
}

// A saved total within 0 and the item's stack limit (999 for an item without a row).
void read_total(item_stock_t& stock, item_id id, int32_t total) {
  const iteminf_t* row = resolve_item(id).info;
  // For an item without a row a saved 1500 becomes 999, and -5 becomes 0. std::clamp needs its
  // upper bound to be no lower than 0, so max_count() must not be negative.
  stock.total = std::clamp(total, 0, row != nullptr ? row->max_count() : ITEM_MAX);
}

// Fields are found by index, as stock_entries writes them: id 0, total 1, count 2, recipe 3, had
// 4, rentals 5 to 7, the number of externals 8 and the externals from 9. A field that is missing
// or of the wrong type leaves the stock's value as it was.
void read_stock_arrays(user_t& user, const array_t& entries) {
  for (const value_t& entry : entries) {
    const array_t* fields = entry.get_array();
    if (fields == nullptr || fields->empty()) continue;
    const std::optional<item_id> id = item_of(fields->front());
    if (!id || id->is_none()) continue;
    item_stock_t& stock = user.items[*id];
    // Null past the end of the entry, so that a short one can be read as far as it goes.
    const auto field = [fields](size_t i) { return i < fields->size() ? &(*fields)[i] : nullptr; };
    if (field(1)) {
      if (const auto total = document_int(*field(1))) read_total(stock, *id, *total);
    }
    if (field(2)) stock.count = document_int(*field(2)).value_or(stock.count);
    if (field(3) && field(3)->get_bool()) stock.recipe = *field(3)->get_bool();
    if (field(4) && field(4)->get_bool()) stock.had = *field(4)->get_bool();
    for (size_t r = 0; r < 3 && field(5 + r); ++r) {
      stock.rentals[r] = document_int(*field(5 + r)).value_or(stock.rentals[r]);
    }
    const std::optional<int32_t> externals = field(8) ? document_int(*field(8)) : std::nullopt;
    // The entry states its own number of externals. Clamping it keeps a larger or negative number
    // from indexing outside stock.external, and a missing one reads none.
    const size_t n = static_cast<size_t>(std::clamp(externals.value_or(0), 0, ITEM_EXTERNAL_MAX));
    for (size_t e = 0; e < n && field(9 + e); ++e) {
      stock.external[e] = document_int(*field(9 + e)).value_or(stock.external[e]);
    }
  }
}

// The older object form: "recipe" and "had" count as true when missing.
void read_stock_objects(user_t& user, const array_t& entries) {
  // The order is that of the rentals slots: key r fills stock.rentals[r], the same slot that index
  // 5 + r fills in the array form.
  static const char* const kRentalKeys[] = {"rentals_fixture", "rentals_equip", "rentals_battle"};
  for (const value_t& entry : entries) {
    const value_t* id_value = document_member(entry, "id");
    const std::optional<item_id> id = id_value ? item_of(*id_value) : std::nullopt;
    if (!id || id->is_none()) continue;
    item_stock_t& stock = user.items[*id];
    if (const auto total = member_int(entry, "total")) read_total(stock, *id, *total);
    stock.count = member_int(entry, "count").value_or(stock.count);
    const unsigned char* recipe = entry.find_bool("recipe");
    const unsigned char* had = entry.find_bool("had");
    stock.recipe = recipe == nullptr || *recipe;
    stock.had = had == nullptr || *had;
    for (int r = 0; r < 3; ++r)
      stock.rentals[r] = member_int(entry, kRentalKeys[r]).value_or(stock.rentals[r]);
    for (int e = 0; e < ITEM_EXTERNAL_MAX; ++e) {
      const std::string key = "external_" + std::to_string(e);
      stock.external[e] = member_int(entry, key).value_or(stock.external[e]);
    }
  }
}

// The two forms are not merged: an "items1" array, even an empty one, keeps "items" from being
// read.
void read_stock(user_t& user, const value_t& player) {
  if (const array_t* entries = member_array(player, "items1")) {
    read_stock_arrays(user, *entries);
  } else if (const array_t* old_entries = member_array(player, "items")) {
    read_stock_objects(user, *old_entries);
  }
}

void read_item_lists(user_t& user, const value_t& player) {
  if (const array_t* sell = member_array(player, "sell_items")) {
    for (const value_t& element : *sell) {
      const std::optional<item_id> id = item_of(element);
      if (id && !id->is_none()) user.sell_items.insert(*id);
    }
  }
  if (const array_t* slots = member_array(player, "itemslots")) {
    // The none id is stored like the others, because an element's index is its slot; leaving one
    // out would not move the rest, but would keep the slot's default.
    put_numbers<item_id>(*slots, item_of, user.itemslots.size(), user.itemslots.data());
  }
}

void read_quests(user_t& user, const value_t& player) {
  if (const array_t* slots = member_array(player, "quest2")) {
    put_numbers<int32_t>(*slots, int_of, user.quest_slots.size(), user.quest_slots.data());
  } else if (const auto quest = member_int(player, "quest")) {
    const questinf_t* record = find_questinf(*quest);
    // The older layout has a single quest and no slot, so the slot comes from bit 1 of the
    // record's kind: kinds 0 and 1 give slot 0, kinds 2 and 3 give slot 1. A quest without a
    // record goes to slot 0.
    user.quest_slots[record != nullptr ? (record->kind() >> 1) & 1 : 0] = *quest;
  }
  if (const array_t* states = member_array(player, "quest_states")) {
    for_each_number_pair(*states, [&user](const value_t& quest, const value_t& state) {
      // The word is stored unchanged: 7 means on the board (bit 0) with 3 clears (7 >> 1). When a
      // quest appears twice, the later pair wins.
      user.quest_states[*document_int(quest)] = *document_uint(state);
    });
  }
  if (const array_t* cleared = member_array(player, "cleard_quest")) {
    user.cleard_quest.reserve(cleared->size());
    // The index is the quest rank, so an element that is not a number is kept as 0; skipping it
    // would move the counts after it to lower ranks.
    for (const value_t& count : *cleared)
      user.cleard_quest.push_back(document_int(count).value_or(0));
  }
  if (const array_t* mutated = member_array(player, "mutated_quest")) {
    for (const value_t& quest : *mutated) {
      if (const auto number = document_int(quest)) user.mutated_quest.insert(*number);
    }
  }
}

// A loaded list starts with a 0 entry; every owned number follows in ascending order.
void read_titles(user_t& user, const value_t& player) {
  // The writer saves the leading 0 with the other titles. Skipping zeros below and adding one by
  // hand leaves exactly one, and the unsigned sort keeps it in front. Without the key the new
  // player's titles stay as they are.
  const array_t* titles = member_array(player, "titles");
  if (titles == nullptr) return;
  user.titles.assign(1, 0);
  for (const value_t& title : *titles) {
    const std::optional<uint32_t> number = document_uint(title);
    if (number && *number != 0) user.titles.push_back(*number);
  }
  std::sort(user.titles.begin(), user.titles.end());
}

// "myset_count" asks for that many keys; a count beyond the object's members finds no more sets,
// so the loop stops there rather than looking up billions of missing keys.
void read_title_sets(user_t& user, const value_t& player) {
  const int32_t asked = member_int(player, "myset_count").value_or(0);
  // get_object() is dereferenced unchecked, so this may only run on an object; decode_user tests
  // that before the call.
  const size_t count = std::min<size_t>(std::max(asked, 0), player.get_object()->size());
  for (size_t i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "myset%zu", i);
    const array_t* set = member_array(player, key);
    if (set == nullptr || set->empty()) continue;
    // The first element is the set's number and becomes the map key; the number in "myset0" only
    // counts the sets.
    const std::optional<uint32_t> number = document_uint(set->front());
    if (!number) continue;
    std::array<uint32_t, 4>& titles = user.mysets[*number];
    // The set is not empty here, so size() - 1 cannot wrap below 0. Titles beyond the fourth are
    // ignored.
    for (size_t slot = 0; slot < std::min<size_t>(set->size() - 1, 4); ++slot) {
      if (const auto title = document_uint((*set)[slot + 1])) titles[slot] = *title;
    }
  }
}

void read_item_counts(item_counts_t& counts, const array_t* pairs, const array_t* old_objects) {
  // Shared by both layouts. Items without a row are dropped, as the writer drops them, while a
  // negative count is kept; settle_items later gives nothing for it.
  const auto put = [&counts](const value_t& id_value, const value_t& count_value) {
    const std::optional<item_id> id = item_of(id_value);
    const std::optional<int32_t> count = document_int(count_value);
    if (!id || id->is_none() || !count || *count == 0) return;
    const item_t item = resolve_item(*id);
    if (item.info != nullptr) counts[item] = *count;
  };
  if (pairs != nullptr) {
    for_each_number_pair(*pairs, put);
    return;
  }
  if (old_objects == nullptr) return;
  for (const value_t& entry : *old_objects) {
    const value_t* id = document_member(entry, "id");
    const value_t* count = document_member(entry, "count");
    if (id != nullptr && count != nullptr) put(*id, *count);
  }
}

// In the older layout the crops are under "crop", not "crops", and "lacks" is read as pairs only.
void read_pending(user_t& user, const value_t& player) {
  read_item_counts(user.drops, member_array(player, "drops1"), member_array(player, "drops"));
  read_item_counts(user.supplemental, member_array(player, "supplemental1"),
                   member_array(player, "supplemental"));
  read_item_counts(user.crops, member_array(player, "crops1"), member_array(player, "crop"));
  read_item_counts(user.lacks, member_array(player, "lacks"), nullptr);
}

void read_dialogs(user_t& user, const value_t& player) {
  if (const array_t* states = member_array(player, "dialog_state")) {
    for (const value_t& entry : *states) {
      const std::optional<uint32_t> type = member_uint(entry, "type");
      // The type indexes dialog_states, so it is checked against MENUTYPE_Max before use.
      if (!type || *type >= MENUTYPE_Max) continue;
      dialog_state_t& state = user.dialog_states[*type];
      if (const unsigned char* open = entry.find_bool("open")) state.open = *open;
      if (const array_t* results = entry.find_array("result")) {
        // The writer leaves out trailing zeros, so fewer than four results are normal; the slots
        // not named keep the new state's values.
        put_numbers<int32_t>(*results, int_of, 4, state.results);
      }
    }
  }
  if (const array_t* documents = member_array(player, "dialog_serialized")) {
    for (const value_t& document : *documents) {
      const std::optional<uint32_t> index = member_uint(document, "index");
      if (index && *index < MENUTYPE_Max) {
        // The whole object is kept, its "index" member included; the writer leaves that member out
        // and writes the screen's index anew.
        user.dialog_documents[*index] = std::make_shared<value_t>(document);
      }
    }
  }
}

// The nine numbers in the writer's order; the first missing or non-number element ends them.
void read_battle_log(user_t& user, const value_t& player) {
  const array_t* numbers = member_array(player, "log");
  if (numbers == nullptr) return;
  battle_log_t& log = user.battle_log;
  battle_totals_t& totals = user.battle_totals;
  // Order matters: words[i] receives element i, so this table has to match the list in the
  // writer's battle_log. Elements 7 and 8, time and rank, have other types and are handled apart.
  uint32_t* const words[] = {&log.latest_bomb,   &log.latest_skill,       &log.latest_flags,
                             &totals.total_kill, &totals.total_resurrect, &totals.total_haunted,
                             &totals.total_pick};
  for (size_t i = 0; i < numbers->size() && i < 9; ++i) {
    const std::optional<double> number = document_number((*numbers)[i]);
    if (!number) return;
    if (i < 7) *words[i] = *document_uint((*numbers)[i]);
    if (i == 7) log.time = *number;
    if (i == 8) log.rank = *document_int((*numbers)[i]);
  }
}

// Pairs with a key other than 0; item keys are narrowed to the 16-bit item number.
void read_word_pairs(std::map<int32_t, uint32_t>& words, const array_t* pairs, bool item_keys) {
  if (pairs == nullptr) return;
  for_each_number_pair(*pairs, [&](const value_t& key_value, const value_t& word) {
    const int32_t key = *document_int(key_value);
    // Narrowing keeps the low 16 bits, so item keys 5 and 65541 (65536 + 5) share the entry 5 and
    // the later pair wins. Enemy keys keep their full width.
    if (key != 0)
      words[item_keys ? int32_t{static_cast<int16_t>(key)} : key] = *document_uint(word);
  });
}

void read_battle_words(user_t& user, const value_t& player) {
  read_word_pairs(user.battle_log.foods, member_array(player, "foods_log"), true);
  read_word_pairs(user.battle_totals.weapons, member_array(player, "weapon_log"), true);
  read_word_pairs(user.battle_totals.enemies, member_array(player, "enemies_log"), false);
}

}  // namespace

// Builds a record of its own and hands it back, so an exception from read_units discards the
// half-filled player. The guild rank may be set in the variables by read_plain_numbers, which
// therefore runs before read_units is given them.
std::shared_ptr<user_t> decode_user(const value_t& player, script_var_view_t variables) {
  auto user = std::make_shared<user_t>();
  if (player.get_object() != nullptr) {
    read_plain_numbers(*user, player, variables);
    read_stock(*user, player);
    read_item_lists(*user, player);
    read_quests(*user, player);
    read_titles(*user, player);
    read_title_sets(*user, player);
    read_pending(*user, player);
    read_dialogs(*user, player);
    read_battle_log(*user, player);
    read_battle_words(*user, player);
  }
  // Outside the object test, so an element that is not an object still passes through read_units
  // and gets the units a player must have.
  read_units(*user, member_array(player, "units"), variables);
  return user;
}

}  // namespace orvane::usual
