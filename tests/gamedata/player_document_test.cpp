// The player-data document: a rich player written and read back, each key's edge cases, the keys
// of older layouts, the old "UALL" block, the failures with their log lines, and the decode that
// changes neither the live players nor the live variables.
#include "gamedata/player/player_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <sstream>

#include "gamedata/player/document_numbers.h"
#include "gamedata/player/record_texts.h"
#include "gamedata/player/unit_document_reader.h"
#include "tests/gamedata/quest_title_player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;
using j2b::value_t;

value_t Num(double number) {
  value_t value;
  value.set_number(number);
  return value;
}

value_t Bool(bool flag) {
  value_t value;
  value.set_bool(flag);
  return value;
}

// Copies the elements into a j2b array first, since that is the form take_array accepts.
value_t Arr(std::vector<value_t> elements) {
  j2b::array_t array(elements.begin(), elements.end());
  value_t value;
  value.take_array(array);
  return value;
}

value_t Nums(std::vector<double> numbers) {
  std::vector<value_t> elements;
  for (double number : numbers) elements.push_back(Num(number));
  return Arr(elements);
}

// Members are entered one by one under their keys, so a key given twice would end with its last
// value rather than two entries.
value_t Obj(std::vector<std::pair<std::string, value_t>> members) {
  j2b::object_t object;
  for (auto& [key, member] : members) object.get_or_insert(key) = member;
  value_t value;
  value.take_object(object);
  return value;
}

std::vector<unsigned char> Document(const value_t& root) { return j2b::write_document(root); }

// The document of the given player objects.
std::vector<unsigned char> UsersDocument(std::vector<value_t> players) {
  return Document(Obj({{"users", Arr(std::move(players))}}));
}

// Lets a whole stock be compared at once. The text is the total, the count, three rentals and four
// external values, followed by the words for its flags.
std::string StockText(const item_stock_t& stock) {
  std::ostringstream text;
  item_stock_text(text, stock);
  return text.str();
}

// Reading replaces the live player list, so a test that still needs the player it wrote must hold
// its own pointer to it.
class PlayerDocumentTest : public QuestTitlePlayerTables {
 protected:
  // Reads the bytes into the live list; true when the read succeeded and used every byte.
  bool Read(const std::vector<unsigned char>& bytes) {
    const unsigned char* position = bytes.data();
    const bool read = deserialize_users(position, bytes.data() + bytes.size());
    return read && position == bytes.data() + bytes.size();
  }

  // The one player read from a document of one player object.
  std::shared_ptr<user_t> ReadOne(value_t player) {
    EXPECT_TRUE(Read(UsersDocument({std::move(player)})));
    EXPECT_EQ(users().size(), 1u);
    // An EXPECT that fails doesn't stop the test, so the list may be empty here, and back() on an
    // empty vector is undefined.
    return users().empty() ? nullptr : users().back();
  }

  // The object written for the current player.
  value_t Written() {
    // Goes through the real bytes and parses them again, so a test sees what a save holds and not
    // the writer's own structures. The player is returned as a value because the parsed root ends
    // with this function.
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(serialize_users(bytes));
    const value_t root = j2b::parse_document(bytes.data(), bytes.size());
    const j2b::array_t* players = root.find_array("users");
    return players != nullptr && !players->empty() ? players->back() : value_t();
  }
};

// Everything the player can hold, in every store.
void FillRichly(user_t& user) {
  user.set_money(123456789012);
  user.set_reliability(4321);
  user.oracle = 7;
  user.battle_log.latest_battle_race = kSlime;
  user.reward_money = -300;
  user.reward_reliability = 12;
  user.cleard_quest = {3, 0, 1};
  // The titles are given in reverse order; the list read back is expected in ascending order.
  user.set_title_owned(kSecondTitle, true);
  user.set_title_owned(kFirstTitle, true);
  user.mutated_quest = {-2, 2};
  // The numbers agree with one another: 11 free and 1 + 2 + 6 on rental make the total of 20. The
  // external values include a negative and a large one, as they aren't part of that sum.
  user.items[kMaterialA] = {20, 11, {1, 2, 6}, {-5, 0, 3, 1000000}, true, false};
  user.items[kPotion] = {3, 3, {}, {}, false, true};
  user.sell_items = {kPotion, kMade};
  user.itemslots = {kPotion, {}, kMaterialARare, {}, kMade};
  user.quest_slots = {kDeliveryQuest, 0, kOtherQuest};
  user.quest_states = {{kDeliveryQuest, 5}, {kBattleQuest, 2}};
  user.mysets[4] = {kFirstTitle, kSecondTitle, 0, 0};
  user.mysets[9] = {0, 0, kFirstTitle, 0};
  user.drops[resolve_item(kPotion)] = 2;
  user.supplemental[resolve_item(kMaterialB)] = -1;
  user.crops[resolve_item(kMaterialA)] = 30;
  user.lacks[resolve_item(kMade)] = 1;
  // 90.25 has an exact binary form, so the time can be compared for equality after the trip
  // through the document. The foods include a negative id.
  user.battle_log = {kSlime, 11, 12, 90.25, -3, {{200, 4}, {-5, 1}}, 9};
  // 1u << 31 | 8 is above the largest signed 32-bit number, so a reader or writer that treated
  // these counters as signed would lose it.
  user.battle_totals = {100, 2, 3, 4, {{kSlime, 1u << 30 | 5}}, {{302, 1u << 31 | 8}}};
  // Either half is enough for a state to be saved: this one is open with results of 0, the next is
  // closed with results. The -2 and the 0 between results must keep their places.
  user.dialog_states[MENUTYPE_Shop] = {true, {0, 0, 0, 0}};
  user.dialog_states[MENUTYPE_Lacks] = {false, {1, -2, 0, 3}};
  // One screen document is an object and the other an array. The index is stored as a member of
  // the object, so the array can't come back.
  user.dialog_documents[MENUTYPE_Status] =
      std::make_shared<value_t>(Obj({{"dialog", Obj({{"select_tab", Num(2)}})}}));
  user.dialog_documents[MENUTYPE_RoomSelector] = std::make_shared<value_t>(Nums({1, 2}));

  unit_t& first = *user.find_unit(RACE_Player1);
  // Five points into level 12, so the read must keep the exact experience and not just the level.
  first.set_exp(first.level.total(12) + 5);
  first.set_offsets(1.5f, -2.0f, 0.25f);
  first.titles = {kFirstTitle, kSecondTitle, 0, 0};
  unit_t& second = *user.find_unit(RACE_Player2);
  // Written to the fields directly, because the 7 points past the start of the capped level are
  // the case under test: they are dropped on reading.
  second.level.level = kLevelCap;  // at the cap, beyond the level's start
  second.level.exp = second.level.total(kLevelCap) + 7;
  second.equips[1] = make_equip_item(kRing, RACE_Player2);
}

// Compares units by their contents, as the read ones are new objects. The owner must be the player
// just read; a link to the old one would tie the unit to a player no longer in the list.
void ExpectSameUnits(const user_t& read, const user_t& written) {
  ASSERT_EQ(read.units.size(), written.units.size());
  for (const auto& [race, unit] : written.units) {
    SCOPED_TRACE(race);
    const std::shared_ptr<unit_t> back = read.find_unit(race);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->owner.lock().get(), &read);
    EXPECT_EQ(back->level.level, unit->level.level);
    // At the cap the experience returns to the start of the level: total(kLevelCap) + 7 is written
    // and total(kLevelCap) is read. Below the cap it must match exactly.
    const bool capped = unit->level.level >= unit->level.level_cap;
    EXPECT_EQ(back->level.exp, capped ? unit->level.total(unit->level.level) : unit->level.exp);
    EXPECT_EQ(back->offset_hp, unit->offset_hp);
    EXPECT_EQ(back->offset_power, unit->offset_power);
    EXPECT_EQ(back->offset_critical, unit->offset_critical);
    for (int slot = 0; slot < EQUIPTYPE_Max; ++slot) {
      EXPECT_EQ(back->equips[slot].id, unit->equips[slot].id);
    }
    EXPECT_EQ(back->titles, unit->titles);
  }
}

TEST_F(PlayerDocumentTest, ARichPlayerComesBackAsItWasWritten) {
  FillRichly(*current_user());
  // Holds the old player alive; Read replaces the list, and the comparisons below still need the
  // original.
  const std::shared_ptr<user_t> written = current_user();
  // The byte in front shows that serialize_users() adds to the buffer without clearing it. It has
  // to go before reading, as the document must start at the first byte.
  std::vector<unsigned char> bytes = {0xAB};
  ASSERT_TRUE(serialize_users(bytes));
  EXPECT_EQ(bytes[0], 0xAB) << "the document is appended";
  bytes.erase(bytes.begin());

  ASSERT_TRUE(Read(bytes));
  ASSERT_EQ(users().size(), 1u);
  const user_t& read = *users().back();
  EXPECT_NE(&read, written.get());
  EXPECT_EQ(read.money, written->money);
  EXPECT_EQ(read.reliability, written->reliability);
  EXPECT_EQ(read.oracle, written->oracle);
  EXPECT_EQ(read.reward_money, written->reward_money);
  EXPECT_EQ(read.reward_reliability, written->reward_reliability);
  EXPECT_EQ(read.cleard_quest, written->cleard_quest);
  EXPECT_EQ(read.titles, (std::vector<uint32_t>{0, kFirstTitle, kSecondTitle}))
      << "a loaded title list starts with 0";
  EXPECT_EQ(read.mutated_quest, written->mutated_quest);
  ASSERT_EQ(read.items.size(), written->items.size());
  for (const auto& [id, stock] : written->items) {
    EXPECT_EQ(StockText(read.stock(id)), StockText(stock)) << id.bits();
  }
  EXPECT_EQ(read.sell_items, written->sell_items);
  EXPECT_EQ(read.itemslots, written->itemslots);
  EXPECT_EQ(read.quest_slots, written->quest_slots);
  EXPECT_EQ(read.quest_states, written->quest_states);
  EXPECT_EQ(read.mysets, written->mysets);
  // Turns a store into a plain map from id to count, so the comparison depends on neither the
  // store's own order nor its key type.
  const auto counts = [](const item_counts_t& counts) {
    std::map<uint32_t, int32_t> by_id;
    for (const auto& [item, count] : counts) by_id[item.id] = count;
    return by_id;
  };
  EXPECT_EQ(counts(read.drops), counts(written->drops));
  EXPECT_EQ(counts(read.supplemental), counts(written->supplemental));
  EXPECT_EQ(counts(read.crops), counts(written->crops));
  EXPECT_EQ(counts(read.lacks), counts(written->lacks));
  EXPECT_EQ(read.battle_log.latest_battle_race, kSlime);
  EXPECT_EQ(read.battle_log.latest_bomb, 11u);
  EXPECT_EQ(read.battle_log.latest_skill, 12u);
  EXPECT_EQ(read.battle_log.time, 90.25);
  EXPECT_EQ(read.battle_log.rank, -3);
  EXPECT_EQ(read.battle_log.foods, written->battle_log.foods);
  EXPECT_EQ(read.battle_log.latest_flags, 9u);
  EXPECT_EQ(read.battle_totals.total_kill, 100u);
  EXPECT_EQ(read.battle_totals.total_resurrect, 2u);
  EXPECT_EQ(read.battle_totals.total_haunted, 3u);
  EXPECT_EQ(read.battle_totals.total_pick, 4u);
  EXPECT_EQ(read.battle_totals.enemies, written->battle_totals.enemies);
  EXPECT_EQ(read.battle_totals.weapons, written->battle_totals.weapons);
  for (int32_t type = 0; type < MENUTYPE_Max; ++type) {
    const dialog_state_t& state = read.dialog_states[type];
    const dialog_state_t& expected = written->dialog_states[type];
    EXPECT_EQ(state.open, expected.open) << type;
    EXPECT_TRUE(std::equal(state.results, state.results + 4, expected.results)) << type;
  }
  ASSERT_NE(read.dialog_documents[MENUTYPE_Status], nullptr);
  // The writer adds the index to the saved object, so the expected value is a marked copy of the
  // original. The check after it shows that the player's own document went unmarked.
  value_t marked = *written->dialog_documents[MENUTYPE_Status];
  marked.get_object()->get_or_insert("index").set_int(MENUTYPE_Status);
  EXPECT_EQ(*read.dialog_documents[MENUTYPE_Status], marked);
  EXPECT_FALSE(written->dialog_documents[MENUTYPE_Status]->get_object()->contains("index"))
      << "the held document is not changed";
  EXPECT_EQ(read.dialog_documents[MENUTYPE_RoomSelector], nullptr)
      << "a document that is no object has no index to come back by";
  ExpectSameUnits(read, *written);
}

// Items with and without records drop in an order where comparing sort numbers for two recorded
// items and ids otherwise would run in a circle (900 before 200 before 777 before 900).
TEST_F(PlayerDocumentTest, EachDroppedItemIsKeptOnceThroughASave) {
  user_t& user = *current_user();
  // Ten drops of eight different items: 300 and 900 come twice. An ordering that runs in a circle
  // could file the second 900 as a new entry, so both the size and the count of 2 are checked.
  for (int16_t id : {777, 900, 200, 330, 303, 302, 300, 300, 101, 900}) {
    user.drops[resolve_item({id, 0, 0})] += 1;
  }
  EXPECT_EQ(user.drops.size(), 8u);
  EXPECT_EQ(user.drops[resolve_item(kBook)], 2);
  EXPECT_EQ(std::prev(user.drops.end())->first.id, kNoRecord.bits()) << "no record: last";

  std::vector<unsigned char> bytes;
  ASSERT_TRUE(serialize_users(bytes));
  ASSERT_TRUE(Read(bytes));
  std::map<int32_t, int32_t> read;
  for (const auto& [item, count] : users().back()->drops) read[id_of(item).id] += count;
  EXPECT_EQ(read, (std::map<int32_t, int32_t>{
                      {101, 1}, {200, 1}, {300, 2}, {302, 1}, {303, 1}, {330, 1}, {900, 2}}))
      << "saved without the item that has no record";
}

TEST_F(PlayerDocumentTest, StatesAreWrittenOnlyWhenTheySayAnythingAndDocumentsByIndex) {
  // State 2 is saved for its result alone, state 3 says nothing and is left out, and state 4 is
  // saved for both reasons. Trailing zeros are cut, {5, 0, 0, 0} becoming [5], but the leading 0
  // of {0, 7} stays because a result is known by its position.
  current_user()->dialog_states[2] = {false, {5, 0, 0, 0}};
  current_user()->dialog_states[3] = {false, {0, 0, 0, 0}};
  current_user()->dialog_states[4] = {true, {0, 7, 0, 0}};
  // The 99 is a stale index. The one written is the place the document is held under, 5, since the
  // reader uses it to put the document back.
  current_user()->dialog_documents[5] =
      std::make_shared<value_t>(Obj({{"index", Num(99)}, {"tab", Num(1)}}));
  const value_t player = Written();
  EXPECT_EQ(*document_member(player, "dialog_serialized"),
            Arr({Obj({{"index", Num(5)}, {"tab", Num(1)}})}))
      << "a screen document is marked with the index it is held under";
  const value_t expected =
      Arr({Obj({{"type", Num(2)}, {"result", Nums({5})}}),
           Obj({{"type", Num(4)}, {"open", Bool(true)}, {"result", Nums({0, 7})}})});
  EXPECT_EQ(*document_member(player, "dialog_state"), expected);
  // Written even when there are no title sets, so the key is present with 0.
  EXPECT_EQ(*document_member(player, "myset_count"), Num(0));
}

TEST_F(PlayerDocumentTest, TheLogSetsItsFieldsUpToTheFirstNonNumber) {
  // The log is a bare array whose meaning lies in the order: bomb, skill, flags, the four totals,
  // time, rank. Changing that order would put old saves into the wrong fields.
  const std::shared_ptr<user_t> nine =
      ReadOne(Obj({{"log", Nums({1, 2, 3, 4, 5, 6, 7, 8.5, -9})}}));
  EXPECT_EQ(nine->battle_log.latest_bomb, 1u);
  EXPECT_EQ(nine->battle_log.latest_skill, 2u);
  EXPECT_EQ(nine->battle_log.latest_flags, 3u);
  EXPECT_EQ(nine->battle_totals.total_kill, 4u);
  EXPECT_EQ(nine->battle_totals.total_resurrect, 5u);
  EXPECT_EQ(nine->battle_totals.total_haunted, 6u);
  EXPECT_EQ(nine->battle_totals.total_pick, 7u);
  EXPECT_EQ(nine->battle_log.time, 8.5);
  EXPECT_EQ(nine->battle_log.rank, -9);

  // A shorter log is accepted; the fields past its end keep their 0.
  const std::shared_ptr<user_t> three = ReadOne(Obj({{"log", Nums({1, 2, 3})}}));
  EXPECT_EQ(three->battle_log.latest_flags, 3u);
  EXPECT_EQ(three->battle_totals.total_kill, 0u);
  EXPECT_EQ(three->battle_log.rank, 0);

  // Reading stops at the NaN and doesn't skip over it, so the 3 behind it never reaches the flags.
  const std::shared_ptr<user_t> broken = ReadOne(Obj({{"log", Arr({Num(1), Num(NAN), Num(3)})}}));
  EXPECT_EQ(broken->battle_log.latest_bomb, 1u);
  EXPECT_EQ(broken->battle_log.latest_flags, 0u) << "NaN is no number and ends the log";
}

TEST_F(PlayerDocumentTest, NumbersAreLimitedToTheirFields) {
  // Out-of-range numbers are brought to the nearest limit before they become integers; in C++,
  // converting a double that doesn't fit the integer type is undefined.
  const std::shared_ptr<user_t> user = ReadOne(Obj({
      {"money", Num(1e30)},
      {"reliability", Num(-5)},
      {"oracle", Num(INFINITY)},
      {"reward_money", Num(-1e300)},
      {"reward_reliability", Num(3e9)},
      {"items1", Arr({Nums({kPotion.bits(), 1e9, 4}), Nums({kMaterialA.bits(), 1e6}),
                      Nums({kMade.bits(), -4}), Nums({kNoRecord.bits(), 5000}),
                      Nums({static_cast<double>(item_id{0, 1, 0}.bits()), 5}),
                      Arr({Num(kMaterialB.bits()), Num(2), Num(NAN), Bool(true), Num(1), Num(1),
                           Num(1), Num(1), Num(9), Num(1), Num(2), Num(3), Num(4), Num(5)})})},
      {"mutated_quest", Arr({Num(-1e20), Num(NAN), Num(3.9)})},
  }));
  // The limits are the field's own: money stops at MONEY_MAX and reliability at 0, while pending
  // amounts may be negative and so go down to the smallest value of their type.
  EXPECT_EQ(user->money, MONEY_MAX);
  EXPECT_EQ(user->reliability, 0);
  EXPECT_EQ(user->oracle, 0) << "an infinite number counts as missing";
  EXPECT_EQ(user->reward_money, INT64_MIN);
  EXPECT_EQ(user->reward_reliability, INT32_MAX);
  EXPECT_EQ(user->stock(kPotion).total, ITEM_MAX);
  // Total and count are limited separately: 1e9 comes down to ITEM_MAX while the count keeps its
  // 4.
  EXPECT_EQ(user->stock(kPotion).count, 4);
  EXPECT_EQ(user->stock(kMaterialA).total, MATERIAL_MAX);
  EXPECT_EQ(user->stock(kMade).total, 0);
  EXPECT_EQ(user->stock(kNoRecord).total, ITEM_MAX) << "an item without a row stacks to 999";
  EXPECT_FALSE(user->items.contains(item_id{0, 1, 0})) << "number 0 is no item whatever its style";
  // The values after the 9 fill the four external counters with 1, 2, 3 and 4, and the 5 is left
  // over.
  EXPECT_EQ(StockText(user->stock(kMaterialB)), "2:0:1:1:1:1:2:3:4:unknown:recipe")
      << "NaN leaves the count, a number is no flag, at most four external values are read";
  // Three entries give two numbers: -1e20 stops at INT32_MIN, NaN is left out, and 3.9 loses its
  // fraction.
  EXPECT_EQ(user->mutated_quest, (std::set<int32_t>{INT32_MIN, 3}));
}

TEST_F(PlayerDocumentTest, UnitsAreReadInTheFormTheyWereSavedIn) {
  // Has to be set before the read, since a unit picks its player row by this variable while it is
  // being loaded.
  ScriptVariables()["PlusMode"] = {2, 0};
  const std::shared_ptr<user_t> user = ReadOne(
      Obj({{"units", Arr({
                         Obj({{"race", Num(20)},
                              {"level", Num(7)},
                              {"offset_power", Num(4)},
                              {"equips", Nums({kRing.bits(), kSword.bits(), kStaff.bits()})},
                              {"titles", Nums({1, 2, 3, 4, 5})}}),
                         Obj({{"race", Num(10)}}),
                         Obj({{"race", Num(kSlime)}, {"level", Num(3)}}),
                         Obj({{"race", Num(77)}}),
                         Num(10),
                     })}}));
  // Two of five elements remain, races 20 and 10. The bare number 10 at the end is no object and
  // doesn't count as a second race 10.
  ASSERT_EQ(user->units.size(), 2u) << "a race without a player row or race row is dropped";
  const unit_t& second = *user->find_unit(20);
  EXPECT_EQ(second.plus_mode, 2);
  EXPECT_EQ(second.player_record->race, 20 | styled_race_id::kPlusMode);
  EXPECT_EQ(second.level.level, 7u);
  // No experience was saved, so it is taken from the level: the start of level 7.
  EXPECT_EQ(second.level.exp, second.level.total(7));
  EXPECT_EQ(second.offset_power, 4.0f);
  EXPECT_EQ(second.offset_hp, 0.0f);
  // Items go to the slot of their kind, not to the place they had in the list: the ring is saved
  // first yet lands in slot 1, and the staff, saved last, in slot 0.
  EXPECT_EQ(second.equips[0].id, kStaff.bits()) << "the sword is not race 20's";
  EXPECT_EQ(second.equips[1].id, kRing.bits());
  // Putting on saved equipment must not touch the stock, whose counters are saved on their own;
  // counting again here would change them with every load.
  EXPECT_EQ(user->stock(kRing).total, 0) << "no stock counter changes";
  // Five titles were saved and a unit has four places, so the fifth is dropped.
  EXPECT_EQ(second.titles, (std::array<uint32_t, 4>{1, 2, 3, 4}));
  const unit_t& first = *user->find_unit(10);
  EXPECT_EQ(first.plus_mode, 2) << "PlusMode 2 falls back to the plain row when there is none";
  EXPECT_EQ(first.level.level, 1u);
  EXPECT_EQ(first.equips[0].id, 0u) << "a saved unit has no starting items";
}

TEST_F(PlayerDocumentTest, LevelAndExperienceComeBackByTheirOwnRules) {
  struct Case {
    std::vector<std::pair<std::string, value_t>> keys;
    // What is expected: the level, then the experience as total(exp_level) + extra.
    uint32_t level;
    int exp_level;   // the level whose start the experience is, plus
    uint32_t extra;  // this much
  };
  const Case cases[] = {
      {{{"level", Num(12)}}, 12, 12, 0},
      {{{"level", Num(kLevelCap + 9)}}, kLevelCap, kLevelCap, 0},
      {{{"exp", Num(0)}}, 1, 1, 0},
      {{{"level", Num(5)}, {"exp", Num(1e12)}}, 5, 6, static_cast<uint32_t>(-1)},
      {{{"level", Num(kLevelCap + 2)}, {"exp", Num(5)}}, kLevelCap + 2, kLevelCap + 2, 0},
      {{{"level", Num(500)}, {"exp", Num(-1)}}, 99, 99, 0},
      {{{"level", Num(0)}, {"exp", Num(0)}}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, value_t>> keys = c.keys;
    // The case's own keys carry no race, and without one the unit would not be read as race 10.
    keys.emplace_back("race", Num(10));
    const std::shared_ptr<user_t> user = ReadOne(Obj({{"units", Arr({Obj(keys)})}}));
    const unit_t& unit = *user->find_unit(10);
    EXPECT_EQ(unit.level.level, c.level) << c.level;
    EXPECT_EQ(unit.level.exp, unit.level.total(c.exp_level) + c.extra) << c.level;
  }
}

TEST_F(PlayerDocumentTest, APlayerWithoutUnitsGetsBothCharactersAndTheirStartingItems) {
  // An empty object gives a player with the usual starting values. The starting items belong to
  // this path, where the units are created; a unit that was saved without equipment stays without.
  const std::shared_ptr<user_t> user = ReadOne(Obj({}));
  EXPECT_EQ(user->units.size(), 2u);
  EXPECT_EQ(user->money, kStartMoney);
  EXPECT_EQ(user->find_unit(10)->equips[0].id, kSword.bits());
  EXPECT_TRUE(user->titles.empty()) << "without the key no 0 entry is added";
  EXPECT_TRUE(ReadOne(Num(3))->units.size() == 2u) << "an element that is no object";
}

TEST_F(PlayerDocumentTest, OlderKeysAreReadWhereTheCurrentOnesAreMissing) {
  // Older items are objects with named keys. Missing keys have defaults: the potion has no
  // "recipe" and reads as having it, while material a says false and doesn't. The entry without an
  // id is skipped.
  const std::shared_ptr<user_t> user = ReadOne(Obj({
      {"items", Arr({Obj({{"id", Num(kPotion.bits())},
                          {"total", Num(5000)},
                          {"count", Num(4)},
                          {"rentals_equip", Num(1)},
                          {"external_3", Num(8)}}),
                     Obj({{"id", Num(kMaterialA.bits())}, {"recipe", Bool(false)}}),
                     Obj({{"total", Num(1)}})})},
      {"drops", Arr({Obj({{"id", Num(kPotion.bits())}, {"count", Num(2)}}),
                     Obj({{"id", Num(kNoRecord.bits())}, {"count", Num(2)}}),
                     Obj({{"id", Num(kMade.bits())}, {"count", Num(0.5)}})})},
      {"crop", Arr({Obj({{"id", Num(kMade.bits())}, {"count", Num(-3)}})})},
      {"crops1", Nums({kMaterialB.bits(), 6, kMaterialB.bits(), 7, kPotion.bits()})},
      {"guild_level", Num(150)},
  }));
  EXPECT_EQ(StockText(user->stock(kPotion)), "999:4:0:1:0:0:0:0:8:recipe");
  EXPECT_EQ(StockText(user->stock(kMaterialA)), "0:0:0:0:0:0:0:0:0");
  EXPECT_EQ(user->items.size(), 4u) << "the two above and the characters' starting items";
  EXPECT_EQ(user->drops.size(), 1u) << "no row, or a count of 0, reads nothing";
  EXPECT_EQ(user->drops.at(resolve_item(kPotion)), 2);
  EXPECT_EQ(user->crops.size(), 1u) << "the current key wins; a repeated item keeps the last count";
  EXPECT_EQ(user->crops.at(resolve_item(kMaterialB)), 7);
  // The guild rank is a script variable, not a field of the player. It was 0 before this read, so
  // the old "guild_level" of 150 is taken over, limited to 99.
  EXPECT_EQ(GetScriptVar("GuildRank"), 99);

  SetScriptVar("GuildRank", 4);
  ReadOne(Obj({{"guild_rank", Num(20)}}));
  EXPECT_EQ(GetScriptVar("GuildRank"), 4) << "only while the guild rank is 0";
}

TEST_F(PlayerDocumentTest, TheOldQuestKeyPutsKindsOneAndTwoApart) {
  struct Case {
    int32_t quest;
    std::array<int32_t, 3> slots;
  };
  // The old layout had a single quest number, and the quest's kind decides whether it goes to the
  // first or second slot. A quest that isn't known goes to the first.
  const Case cases[] = {{kDeliveryQuest, {kDeliveryQuest, 0, 0}},
                        {kBattleQuest, {0, kBattleQuest, 0}},
                        {kOtherQuest, {0, kOtherQuest, 0}},
                        {kUnknownQuest, {kUnknownQuest, 0, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReadOne(Obj({{"quest", Num(c.quest)}}))->quest_slots, c.slots) << c.quest;
  }
  // The newer key replaces the old one entirely: the battle quest isn't merged into the second
  // slot, though that slot is 0.
  EXPECT_EQ(ReadOne(Obj({{"quest", Num(kBattleQuest)}, {"quest2", Nums({0, 0, 3})}}))->quest_slots,
            (std::array<int32_t, 3>{0, 0, 3}));
}

// Each set is its key followed by up to four titles: [5, 1, 2] is set 5 with the titles 1 and 2,
// and the missing places are 0.
TEST_F(PlayerDocumentTest, TitleSetsAreReadAsFarAsTheObjectHasMembers) {
  const std::shared_ptr<user_t> user = ReadOne(Obj({
      {"myset0", Nums({5, 1, 2})},
      {"myset1", Arr({Num(6), Num(1), Bool(true), Num(3), Num(4), Num(9)})},
      {"myset2", Nums({7, 1})},
      {"myset_count", Num(2147483647)},
      {"titles", Arr({Num(4), Num(0), Num(2), Bool(true), Num(4)})},
  }));
  EXPECT_EQ(user->mysets.size(), 3u);
  EXPECT_EQ(user->mysets.at(5), (std::array<uint32_t, 4>{1, 2, 0, 0}));
  // The bool leaves a 0 in its place and the titles after it don't move up; the 9 would be a fifth
  // title and is dropped.
  EXPECT_EQ(user->mysets.at(6), (std::array<uint32_t, 4>{1, 0, 3, 4}));
  // Sorted, with a single 0 at the front although the save had one too. The bool is skipped, but
  // the repeated 4 stays twice.
  EXPECT_EQ(user->titles, (std::vector<uint32_t>{0, 2, 4, 4}));
  // A negative count reads no set, even with "myset0" present.
  EXPECT_EQ(ReadOne(Obj({{"myset0", Nums({5, 1})}, {"myset_count", Num(-1)}}))->mysets.size(), 0u);
}

TEST_F(PlayerDocumentTest, AnOldBlockIsSkippedAndLeavesNoPlayer) {
  current_user();
  // After the four letters and four more bytes come two little-endian lengths, 10 and 6. Their
  // sum, 16, is the size of the whole block counted from its first letter, so the position ends at
  // 16.
  std::vector<unsigned char> bytes = {'U', 'A', 'L', 'L', 0, 0, 0, 0, 10, 0, 0, 0, 6, 0, 0, 0};
  // Four bytes past the block, which the read must leave for whoever reads next.
  bytes.resize(20, 0xEE);
  const unsigned char* position = bytes.data();
  EXPECT_TRUE(deserialize_users(position, bytes.data() + bytes.size()));
  EXPECT_EQ(position, bytes.data() + 16);
  EXPECT_TRUE(users().empty());
  // current_user() makes a new player with both characters when the list is empty, so an old block
  // leads to a fresh start.
  EXPECT_EQ(current_user()->units.size(), 2u);

  // 10 + 11 = 21 is one byte more than the 20 there are. 10 + 0xFFFFFFF8 is 4294967298, which
  // would wrap to 2 in 32 bits and seem to fit, so the sum has to be made in 64 bits.
  for (const uint32_t second : {11u, 0xFFFFFFF8u}) {
    log_.clear();
    std::memcpy(&bytes[12], &second, 4);
    position = bytes.data();
    EXPECT_FALSE(deserialize_users(position, bytes.data() + bytes.size()));
    // On failure the position goes back to where it started, so the caller doesn't go on from the
    // middle of the block.
    EXPECT_EQ(position, bytes.data());
    const std::string length = std::to_string(10ull + second);
    EXPECT_EQ(log_, "error: battle deserialize exception.\r\nUALL length(" + length +
                        ") exceeds the data.\r\n");
  }
}

TEST_F(PlayerDocumentTest, AFailedReadLogsTwoLinesAndLeavesNoPlayer) {
  // Makes a live player first, so that the empty list afterwards is the work of the failed read.
  current_user();
  // Four ways to fail with the same log: no "users" key, "users" that is no array, bytes that are
  // no document, and no bytes at all. In the last case data() may be null, and adding 0 to a null
  // pointer is allowed in C++.
  for (const std::vector<unsigned char>& bytes :
       {Document(Obj({{"players", Arr({})}})), Document(Obj({{"users", Num(1)}})),
        std::vector<unsigned char>{1, 5, 6}, std::vector<unsigned char>{}}) {
    log_.clear();
    const unsigned char* position = bytes.data();
    EXPECT_FALSE(deserialize_users(position, bytes.data() + bytes.size()));
    EXPECT_EQ(log_, "error: battle deserialize exception.\r\nunknown data type.\r\n");
    EXPECT_TRUE(users().empty());
  }
}

TEST_F(PlayerDocumentTest, ADecodeChangesNeitherTheLivePlayersNorTheLiveVariables) {
  const std::shared_ptr<user_t> live = current_user();
  // The live PlusMode differs from the 2 put into the save's table below, so the check of
  // plus_mode tells which of the two tables the decode used.
  SetScriptVar("PlusMode", 0);
  ScriptVarTable saved;
  script_var_view_t variables(saved);
  variables.set("PlusMode", 2);
  variables.set("PlusOnly", 1);

  // The first player has a saved race 20, which shows PlusMode at work. The second is an empty
  // object whose characters are created during the decode, which shows PlusOnly: its race 20
  // starts at level 5.
  const std::vector<unsigned char> bytes = UsersDocument(
      {Obj({{"units", Arr({Obj({{"race", Num(20)}})})}, {"guild_rank", Num(30)}}), Obj({})});
  const unsigned char* position = bytes.data();
  std::optional<user_list_t> decoded =
      decode_users(position, bytes.data() + bytes.size(), variables);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(position, bytes.data() + bytes.size());
  ASSERT_EQ(decoded->size(), 2u);
  EXPECT_EQ(decoded->front()->find_unit(20)->plus_mode, 2) << "the save's own PlusMode";
  EXPECT_EQ(decoded->back()->find_unit(20)->level.level, 5u) << "the save's own PlusOnly";
  // The guild rank from the document goes into the table that was passed in. The live one doesn't
  // even gain the name.
  EXPECT_EQ(variables.get("GuildRank"), 30);
  EXPECT_FALSE(HasScriptVar("GuildRank"));
  EXPECT_EQ(users().size(), 1u);
  EXPECT_EQ(users().back(), live);

  position = bytes.data();
  // One byte short, so the decode fails after having had nearly the whole document; the position
  // must still be back at the start.
  EXPECT_FALSE(decode_users(position, bytes.data() + bytes.size() - 1, variables))
      << "the document's end is cut off";
  EXPECT_EQ(position, bytes.data());
  EXPECT_EQ(users().back(), live) << "a failed decode leaves the live players";

  // The step that makes a decoded list live, kept apart from the decode so that a failure comes
  // before anything has been replaced.
  install_users(std::move(*decoded));
  EXPECT_EQ(users().size(), 2u);
  // The units hold weak links to their player. Moving the list moves the shared pointers and not
  // the players they point to, so the links still lead to the installed player.
  EXPECT_EQ(current_user()->find_unit(20)->owner.lock(), users().back());
}

}  // namespace
}  // namespace gamedata_test
