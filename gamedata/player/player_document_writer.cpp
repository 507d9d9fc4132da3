// Writing the player-data document: one object per player with every saved field, numbers in the
// codec's double form, ids and words written unsigned.
#include <cstdio>
#include <string>

#include "gamedata/player/player_document.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

using j2b::array_t;
using j2b::object_t;
using j2b::value_t;

value_t array_value(array_t& elements) {
  value_t value;
  value.take_array(elements);
  return value;
}

template <typename Range, typename Write>
value_t array_of(const Range& range, Write write) {
  array_t elements;
  elements.reserve(std::size(range));
  for (const auto& element : range) write(elements, element);
  return array_value(elements);
}

// Key, value, key, value, ... of a map of signed keys to unsigned words.
value_t word_pairs(const std::map<int32_t, uint32_t>& words) {
  array_t elements;
  elements.reserve(words.size() * 2);
  for (const auto& [key, word] : words) {
    elements.emplace_back().set_int(key);
    elements.emplace_back().set_uint(word);
  }
  return array_value(elements);
}

// Item id, count, ... of the pending entries whose item has a row and whose count is not 0.
value_t item_count_pairs(const item_counts_t& counts) {
  array_t elements;
  elements.reserve(counts.size() * 2);
  for (const auto& [item, count] : counts) {
    if (item.info == nullptr || count == 0) continue;
    elements.emplace_back().set_uint(item.id);
    elements.emplace_back().set_int(count);
  }
  return array_value(elements);
}

value_t stock_entries(const std::map<item_id, item_stock_t, item_order>& items) {
  return array_of(items, [](array_t& out, const auto& entry) {
    const auto& [id, stock] = entry;
    if (id.is_none()) return;
    array_t fields;
    fields.reserve(13);
    fields.emplace_back().set_uint(id.bits());
    fields.emplace_back().set_int(stock.total);
    fields.emplace_back().set_int(stock.count);
    fields.emplace_back().set_bool(stock.recipe);
    fields.emplace_back().set_bool(stock.had);
    for (const int32_t rental : stock.rentals) fields.emplace_back().set_int(rental);
    fields.emplace_back().set_int(ITEM_EXTERNAL_MAX);
    for (const int32_t external : stock.external) fields.emplace_back().set_int(external);
    out.push_back(array_value(fields));
  });
}

// The states that say anything: open, or with a result other than 0 (trailing zeros left out).
value_t dialog_state_entries(const std::array<dialog_state_t, MENUTYPE_Max>& states) {
  array_t entries;
  for (int32_t type = 0; type < MENUTYPE_Max; ++type) {
    const dialog_state_t& state = states[type];
    int32_t results = 4;
    while (results > 0 && state.results[results - 1] == 0) --results;
    if (!state.open && results == 0) continue;
    object_t members;
    if (state.open) members.get_or_insert("open").set_bool(true);
    if (results > 0) {
      members.get_or_insert("result") =
          array_of(std::span(state.results, results),
                   [](array_t& out, int32_t r) { out.emplace_back().set_int(r); });
    }
    members.get_or_insert("type").set_int(type);
    entries.emplace_back().take_object(members);
  }
  return array_value(entries);
}

// Copies of the screens' documents; an object copy is marked with its screen's index.
value_t dialog_document_copies(
    const std::array<std::shared_ptr<value_t>, MENUTYPE_Max>& documents) {
  array_t copies;
  for (int32_t index = 0; index < MENUTYPE_Max; ++index) {
    if (!documents[index]) continue;
    value_t& copy = copies.emplace_back(*documents[index]);
    if (object_t* members = copy.get_object()) members->get_or_insert("index").set_int(index);
  }
  return array_value(copies);
}

value_t battle_log_numbers(const battle_log_t& log, const battle_totals_t& totals) {
  array_t numbers;
  numbers.reserve(9);
  for (const uint32_t word :
       {log.latest_bomb, log.latest_skill, log.latest_flags, totals.total_kill,
        totals.total_resurrect, totals.total_haunted, totals.total_pick}) {
    numbers.emplace_back().set_uint(word);
  }
  numbers.emplace_back().set_number(log.time);
  numbers.emplace_back().set_int(log.rank);
  return array_value(numbers);
}

void put_title_sets(object_t& members, const std::map<uint32_t, std::array<uint32_t, 4>>& sets) {
  int32_t written = 0;
  for (const auto& [number, titles] : sets) {
    array_t set;
    set.reserve(5);
    set.emplace_back().set_uint(number);
    for (const uint32_t title : titles) set.emplace_back().set_uint(title);
    char key[24];
    std::snprintf(key, sizeof key, "myset%d", written++);
    members.get_or_insert(key) = array_value(set);
  }
  members.get_or_insert("myset_count").set_int(written);
}

const auto kPutInt = [](array_t& out, int32_t number) { out.emplace_back().set_int(number); };
const auto kPutUint = [](array_t& out, uint32_t number) { out.emplace_back().set_uint(number); };
const auto kPutItem = [](array_t& out, item_id id) { out.emplace_back().set_uint(id.bits()); };

}  // namespace

value_t serialize(const unit_t& unit) {
  object_t members;
  members.get_or_insert("race").set_int(unit.race());
  members.get_or_insert("level").set_uint(unit.level.level);
  members.get_or_insert("exp").set_uint(unit.level.exp);
  members.get_or_insert("offset_hp").set_float(unit.offset_hp);
  members.get_or_insert("offset_power").set_float(unit.offset_power);
  members.get_or_insert("offset_critical").set_float(unit.offset_critical);
  members.get_or_insert("equips") = array_of(
      unit.equips, [](array_t& out, const item_t& item) { out.emplace_back().set_uint(item.id); });
  members.get_or_insert("titles") = array_of(unit.titles, kPutUint);
  value_t object;
  object.take_object(members);
  return object;
}

value_t serialize(const user_t& user) {
  object_t members;
  members.get_or_insert("money").set_number(static_cast<double>(user.money));
  members.get_or_insert("reliability").set_int(user.reliability);
  members.get_or_insert("oracle").set_int(user.oracle);
  members.get_or_insert("latest_battle_race").set_int(user.battle_log.latest_battle_race);
  members.get_or_insert("reward_money").set_number(static_cast<double>(user.reward_money));
  members.get_or_insert("reward_reliability").set_int(user.reward_reliability);
  members.get_or_insert("cleard_quest") = array_of(user.cleard_quest, kPutInt);
  members.get_or_insert("titles") = array_of(user.titles, kPutUint);
  members.get_or_insert("mutated_quest") = array_of(user.mutated_quest, kPutInt);
  members.get_or_insert("units") = array_of(user.units, [](array_t& out, const auto& entry) {
    if (entry.second) out.push_back(serialize(*entry.second));
  });
  members.get_or_insert("items1") = stock_entries(user.items);
  members.get_or_insert("drops1") = item_count_pairs(user.drops);
  members.get_or_insert("supplemental1") = item_count_pairs(user.supplemental);
  members.get_or_insert("crops1") = item_count_pairs(user.crops);
  members.get_or_insert("lacks") = item_count_pairs(user.lacks);
  members.get_or_insert("sell_items") = array_of(user.sell_items, [](array_t& out, item_id id) {
    if (!id.is_none()) kPutItem(out, id);
  });
  members.get_or_insert("itemslots") = array_of(user.itemslots, kPutItem);
  members.get_or_insert("quest2") = array_of(user.quest_slots, kPutInt);
  members.get_or_insert("quest_states") =
      array_of(user.quest_states, [](array_t& out, const auto& entry) {
        if (entry.second == 0) return;
        out.emplace_back().set_int(entry.first);
        out.emplace_back().set_uint(entry.second);
      });
  put_title_sets(members, user.mysets);
  members.get_or_insert("dialog_state") = dialog_state_entries(user.dialog_states);
  members.get_or_insert("dialog_serialized") = dialog_document_copies(user.dialog_documents);
  members.get_or_insert("log") = battle_log_numbers(user.battle_log, user.battle_totals);
  members.get_or_insert("foods_log") = word_pairs(user.battle_log.foods);
  members.get_or_insert("weapon_log") = word_pairs(user.battle_totals.weapons);
  members.get_or_insert("enemies_log") = word_pairs(user.battle_totals.enemies);
  value_t object;
  object.take_object(members);
  return object;
}

}  // namespace orvane::usual
