// Writing the player-data document: one object per player with every saved field, numbers in the
// codec's double form, ids and words written unsigned.
#include "gamedata/player/player_document_writer.h"

#include <cstdio>

#include "gamedata/player/player_document.h"

namespace orvane::usual {
namespace {

// An array of the elements that `write` writes (it may leave some out).
template <typename Range, typename Write>
void array_of(document_stream_t& stream, std::string_view name, const Range& range, Write write) {
  // The key and both brackets are written even when the range is empty or `write` leaves
  // everything out, so the reader finds an empty array rather than a missing key and does not turn
  // to an older layout.
  stream.key(name);
  stream.begin_array();
  for (const auto& element : range) write(element);
  stream.end_array();
}

template <typename Range>
void numbers(document_stream_t& stream, std::string_view name, const Range& range) {
  // Zeros are written too. That matters where the index has a meaning, as in "quest2" (the slot)
  // and "cleard_quest" (the rank).
  array_of(stream, name, range, [&stream](auto number) { stream.number(number); });
}

// Key, value, key, value, ... of a map of signed keys to unsigned words.
void word_pairs(document_stream_t& stream, std::string_view name,
                const std::map<int32_t, uint32_t>& words) {
  // Nothing is left out here; the reader drops a pair whose key is 0.
  array_of(stream, name, words, [&stream](const auto& entry) {
    stream.number(entry.first);
    stream.number(entry.second);
  });
}

// Item id, count, ... of the pending entries whose item has a row and whose count is not 0.
void item_count_pairs(document_stream_t& stream, std::string_view name,
                      const item_counts_t& counts) {
  array_of(stream, name, counts, [&stream](const auto& entry) {
    // Returning before either number is written drops the pair as a whole. A lone id or count
    // would shift the pairs after it, as the reader tells ids from counts by position alone.
    if (entry.first.info == nullptr || entry.second == 0) return;
    stream.number(entry.first.id);
    stream.number(entry.second);
  });
}

// The order of the writes is the format: read_stock_arrays finds each field by its index, so a
// field added or moved in the middle would make existing saves load wrongly.
void stock_entries(document_stream_t& stream, const user_t& user) {
  array_of(stream, "items1", user.items, [&stream](const auto& entry) {
    const auto& [id, stock] = entry;
    if (id.is_none()) return;
    stream.begin_array();
    stream.number(id.bits());
    stream.number(stock.total);
    stream.number(stock.count);
    stream.boolean(stock.recipe);
    stream.boolean(stock.had);
    // The reader expects three rentals, at indexes 5 to 7, and the number of externals right after
    // them at 8.
    for (const int32_t rental : stock.rentals) stream.number(rental);
    // Written ahead of the externals so that the reader knows how many follow and can limit them
    // to its own maximum.
    stream.number(ITEM_EXTERNAL_MAX);
    for (const int32_t external : stock.external) stream.number(external);
    stream.end_array();
  });
}

void write_unit(document_stream_t& stream, const unit_t& unit) {
  stream.begin_object();
  stream.member("race", unit.race());
  stream.member("level", unit.level.level);
  stream.member("exp", unit.level.exp);
  stream.member("offset_hp", unit.offset_hp);
  stream.member("offset_power", unit.offset_power);
  stream.member("offset_critical", unit.offset_critical);
  // No equip is left out, so an element's index remains its place in unit.equips.
  array_of(stream, "equips", unit.equips,
           [&stream](const item_t& item) { stream.number(item.id); });
  numbers(stream, "titles", unit.titles);
  stream.end_object();
}

void title_sets(document_stream_t& stream, const user_t& user) {
  int32_t written = 0;
  for (const auto& [number, titles] : user.mysets) {
    char key[24];
    // The key counts the sets written and the set's own number goes first in the array. Sets 2 and
    // 7 become "myset0" starting with 2 and "myset1" starting with 7, with a "myset_count" of 2.
    // The reader depends on keys without gaps from 0.
    std::snprintf(key, sizeof key, "myset%d", written++);
    stream.key(key);
    stream.begin_array();
    stream.number(number);
    for (const uint32_t title : titles) stream.number(title);
    stream.end_array();
  }
  stream.member("myset_count", written);
}

// The states that say anything: open, or with a result other than 0 (trailing zeros left out).
void dialog_states(document_stream_t& stream, const user_t& user) {
  stream.key("dialog_state");
  stream.begin_array();
  for (int32_t type = 0; type < MENUTYPE_Max; ++type) {
    const dialog_state_t& state = user.dialog_states[type];
    int32_t results = 4;
    while (results > 0 && state.results[results - 1] == 0) --results;
    // States can be left out because each one carries its "type", which the reader uses as the
    // index. Results 3, 0, 5, 0 are cut to 3, 0, 5, as a zero between others must keep its place;
    // a closed state with four zeros is not written.
    if (!state.open && results == 0) continue;
    stream.begin_object();
    // Only true is written; a missing "open" leaves the reader's new state as it was made.
    if (state.open) {
      stream.key("open");
      stream.boolean(true);
    }
    if (results > 0) numbers(stream, "result", std::span(state.results, results));
    stream.member("type", type);
    stream.end_object();
  }
  stream.end_array();
}

// The screens' documents as they would be copied, an object marked with its screen's index; the
// held documents are not changed.
void dialog_documents(document_stream_t& stream, const user_t& user) {
  stream.key("dialog_serialized");
  stream.begin_array();
  for (int32_t index = 0; index < MENUTYPE_Max; ++index) {
    const j2b::value_t* document = user.dialog_documents[index].get();
    if (document == nullptr) continue;
    const j2b::object_t* members = document->get_object();
    // A document that is not an object has no members to carry an index, so it is written as it
    // is.
    if (members == nullptr) {
      stream.value(*document);
      continue;
    }
    stream.begin_object();
    for (const auto& [name, member] : *members) {
      // A loaded document still holds its "index". Passing over it keeps the key from appearing
      // twice, and the position in dialog_documents decides: a document at 4 that says 9 is
      // written with 4.
      if (name == "index") continue;
      stream.key(name);
      stream.value(member);
    }
    stream.member("index", index);
    stream.end_object();
  }
  stream.end_array();
}

// The nine numbers of the latest battle and the totals, in this order.
void battle_log(document_stream_t& stream, const user_t& user) {
  // The reader assigns these by position and stops at the first element that is not a number, so
  // the order here and its table must change together: seven words at 0 to 6, time at 7, rank at
  // 8.
  const battle_log_t& log = user.battle_log;
  const battle_totals_t& totals = user.battle_totals;
  stream.key("log");
  stream.begin_array();
  for (const uint32_t word :
       {log.latest_bomb, log.latest_skill, log.latest_flags, totals.total_kill,
        totals.total_resurrect, totals.total_haunted, totals.total_pick}) {
    stream.number(word);
  }
  stream.number(log.time);
  stream.number(log.rank);
  stream.end_array();
}

}  // namespace

// Writes one complete object but does not finish the stream; that is left to the caller, as
// serialize does.
void write_user(document_stream_t& stream, const user_t& user) {
  stream.begin_object();
  // Numbers are stored as doubles, which hold whole numbers exactly up to 2^53 (9007199254740992);
  // a larger amount may be rounded.
  stream.member("money", static_cast<double>(user.money));
  stream.member("reliability", user.reliability);
  stream.member("oracle", user.oracle);
  stream.member("latest_battle_race", user.battle_log.latest_battle_race);
  stream.member("reward_money", static_cast<double>(user.reward_money));
  stream.member("reward_reliability", user.reward_reliability);
  numbers(stream, "cleard_quest", user.cleard_quest);
  numbers(stream, "titles", user.titles);
  numbers(stream, "mutated_quest", user.mutated_quest);
  array_of(stream, "units", user.units, [&stream](const auto& entry) {
    // Empty pointers are skipped. The map's key is not saved; the unit's own race goes into its
    // object instead.
    if (entry.second) write_unit(stream, *entry.second);
  });
  stock_entries(stream, user);
  item_count_pairs(stream, "drops1", user.drops);
  item_count_pairs(stream, "supplemental1", user.supplemental);
  item_count_pairs(stream, "crops1", user.crops);
  item_count_pairs(stream, "lacks", user.lacks);
  // The none id can be left out of this set, but not of "itemslots" below, where the index is the
  // slot.
  array_of(stream, "sell_items", user.sell_items, [&stream](item_id id) {
    if (!id.is_none()) stream.number(id.bits());
  });
  array_of(stream, "itemslots", user.itemslots,
           [&stream](item_id id) { stream.number(id.bits()); });
  numbers(stream, "quest2", user.quest_slots);
  array_of(stream, "quest_states", user.quest_states, [&stream](const auto& entry) {
    // A word of 0 means not on the board and never cleared, which is also what quest_on_board and
    // quest_clear_count answer for a quest without an entry.
    if (entry.second == 0) return;
    stream.number(entry.first);
    stream.number(entry.second);
  });
  title_sets(stream, user);
  dialog_states(stream, user);
  dialog_documents(stream, user);
  battle_log(stream, user);
  word_pairs(stream, "foods_log", user.battle_log.foods);
  word_pairs(stream, "weapon_log", user.battle_totals.weapons);
  word_pairs(stream, "enemies_log", user.battle_totals.enemies);
  stream.end_object();
}

// Goes through the byte form and parses it back instead of building the value directly, so
// write_user remains the one place that sets the layout. finish() has to come before the bytes are
// parsed.
j2b::value_t serialize(const user_t& user) {
  std::vector<unsigned char> bytes;
  document_stream_t stream(bytes);
  write_user(stream, user);
  stream.finish();
  return j2b::parse_document(bytes.data(), bytes.size());
}

}  // namespace orvane::usual
