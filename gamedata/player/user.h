// `orvane::usual::user_t`: the player's persistent game state (money, reliability, characters, item
// stock, quests, titles, pending rewards, battle logs, the remembered state of every game screen),
// and the list of players whose last element is the current one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/value.h"
#include "gamedata/item_id.h"
#include "gamedata/player/script_var_view.h"
#include "gamedata/player/unit.h"
#include "gamedata/quest_title_records.h"
#include "gamedata/record_layout.h"
#include "gamedata/resolved_item.h"
#include "services/game_database.h"

namespace orvane {
struct title_ref_t;
}

namespace orvane::usual {

inline constexpr int64_t MONEY_MIN = 0;
inline constexpr int64_t MONEY_MAX = 999999999999;
inline constexpr int32_t RELIABILITY_MIN = 0;
inline constexpr int32_t RELIABILITY_MAX = 99999999;
inline constexpr int32_t ITEM_MAX = 999;
inline constexpr int32_t MATERIAL_MAX = 9999;
inline constexpr int32_t ITEM_EXTERNAL_MAX = 4;
inline constexpr int32_t RACE_Player1 = 10;
inline constexpr int32_t RACE_Player2 = 20;

inline constexpr int32_t BTLRENTAL_FIXTURE = 0;
inline constexpr int32_t BTLRENTAL_EQUIP = 1;
inline constexpr int32_t BTLRENTAL_BATTLE = 2;
inline constexpr int32_t BTLRENTAL_MAX = 3;

inline constexpr int32_t QUESTTYPE_Deliver = 0;
inline constexpr int32_t QUESTTYPE_Battle = 1;
inline constexpr int32_t QUESTTYPE_Collect = 2;
inline constexpr int32_t QUESTTYPE_Auto = -2;  // the slot that the quest's kind gives

inline constexpr int32_t MENUTYPE_Any = 0;
inline constexpr int32_t MENUTYPE_ItemSelector = 1;
inline constexpr int32_t MENUTYPE_FixtureSelector = 2;
inline constexpr int32_t MENUTYPE_Status = 3;
inline constexpr int32_t MENUTYPE_Shop = 4;
inline constexpr int32_t MENUTYPE_QuestOrder = 5;
inline constexpr int32_t MENUTYPE_QuestResult = 6;
inline constexpr int32_t MENUTYPE_HarvestResult = 7;
inline constexpr int32_t MENUTYPE_SyntheticSelector = 8;
inline constexpr int32_t MENUTYPE_TitleSelector = 9;
inline constexpr int32_t MENUTYPE_Lacks = 10;
inline constexpr int32_t MENUTYPE_TimeAttackResult = 11;
inline constexpr int32_t MENUTYPE_RoomSelector = 12;
inline constexpr int32_t MENUTYPE_Max = 13;

// The stock of one item: `count` (free) plus the three rentals make `total`.
using item_stock_t = ::ITEMSTOCK;

// The remembered result of one game screen (the script record MENUSTATE).
struct dialog_state_t {
  bool open = false;
  int32_t results[4] = {};

  // The open flag and the first one, two or three results; the other results 0.
  void set1(bool is_open, int32_t r0);
  void set2(bool is_open, int32_t r0, int32_t r1);
  void set3(bool is_open, int32_t r0, int32_t r1, int32_t r2);
  // The open flag and up to four values of [first, last); the other results 0.
  void assign(bool is_open, const int32_t* first, const int32_t* last);
};

// What happened in the latest battle; cleared when a battle starts.
struct battle_log_t {
  int32_t latest_battle_race = 0;
  uint32_t latest_bomb = 0;
  uint32_t latest_skill = 0;
  double time = 0.0;
  int32_t rank = 0;
  std::map<int32_t, uint32_t> foods;  // item number (sign-extended) to a count in the low 24 bits
  uint32_t latest_flags = 0;          // bit 0 zako, 1 dead enemy, 2 alive enemy, 3 bother
};

// Counters over all battles.
struct battle_totals_t {
  uint32_t total_kill = 0;
  uint32_t total_resurrect = 0;
  uint32_t total_haunted = 0;
  uint32_t total_pick = 0;
  // Enemy race to bits 0-23 kill count, 28 boss, 29 mutation, 30 and 31 enemy titles owned.
  std::map<int32_t, uint32_t> enemies;
  // Weapon item number (sign-extended) to bits 0-23 use count, 31 weapon title owned.
  std::map<int32_t, uint32_t> weapons;
};

// Pending item counts in the order of the items' records.
using item_counts_t = std::map<item_t, int32_t, item_record_order>;

struct slot_change_t {
  bool valid = false;
  bool changed = false;
};

struct craftable_t {
  uint32_t exact = 0;
  uint32_t any = 0;
};

class user_t : public std::enable_shared_from_this<user_t> {
 public:
  // Money from configuration number 1, reliability from number 0, everything else empty; no units.
  user_t();

  int64_t money = 0;
  int32_t reliability = 0;
  int32_t oracle = 0;
  std::map<int32_t, std::shared_ptr<unit_t>> units;
  std::map<item_id, item_stock_t, item_order> items;
  std::set<item_id, item_order> sell_items;
  std::array<item_id, 5> itemslots{};
  item_id material_cache_id;
  std::vector<item_count_t> material_cache;
  std::array<int32_t, 3> quest_slots{};
  std::map<int32_t, uint32_t> quest_states;  // bit 0 listed, bits 1-31 clear count
  std::vector<int32_t> cleard_quest;
  std::set<int32_t> mutated_quest;
  std::vector<uint32_t> titles;  // sorted
  std::map<uint32_t, std::array<uint32_t, 4>> mysets;
  int64_t reward_money = 0;
  int32_t reward_reliability = 0;
  item_counts_t drops;
  item_counts_t supplemental;
  item_counts_t crops;
  item_counts_t lacks;
  battle_log_t battle_log;
  battle_totals_t battle_totals;
  std::array<dialog_state_t, MENUTYPE_Max> dialog_states{};
  std::array<std::shared_ptr<j2b::value_t>, MENUTYPE_Max> dialog_documents{};

  // Each setter stores the value within its limits and returns new minus old.
  int64_t set_money(int64_t value);
  int64_t set_reliability(int64_t value);
  // Looks the player rows up again for the units whose PlusMode differs from the script variable.
  void refresh_plus_mode();
  // The hand-over to a new cycle (the script command battle_takeover).
  void carry_over();

  // Item stock.
  const item_stock_t& stock(item_id item) const;
  item_stock_t& stock_for_write(item_id item);
  item_stock_t sum_stock(item_id item, bool same_style, bool same_plus) const;
  int32_t add_item_count(item_id item, int32_t amount);
  int32_t move_to_rental(item_id item, int32_t index, int32_t amount);
  bool set_recipe(item_id item, bool flag);
  bool set_recipe_book(item_id item, bool flag);
  slot_change_t set_item_slot(uint32_t slot, item_id item);
  const std::vector<item_count_t>& materials_of(item_id item);
  craftable_t craftable_counts(item_id item);

  // Pending rewards.
  void settle_reward();
  void settle_crops();
  void discard_reward();
  void discard_crops() { crops.clear(); }
  void discard_lacks() { lacks.clear(); }

  std::shared_ptr<unit_t> find_unit(int32_t race) const;

  // Quests: the taken quest per slot (QUESTTYPE_Auto: the slot of its kind), the board bit, clears.
  bool set_quest_slot(int32_t quest, int32_t slot);
  bool quest_on_board(int32_t quest) const;
  bool set_quest_on_board(int32_t quest, bool flag);
  bool hide_all_quests();
  bool quest_cleared(int32_t quest) const;
  uint32_t quest_clear_count(int32_t quest) const;
  bool clear_quest(int32_t quest);
  // Adds the quest's reward items, money and reliability (times their rates) to the pending reward.
  bool add_quest_reward(int32_t quest, const questinf_t* record, float money_rate,
                        float reliability_rate);

  // Titles: typed title ids (kind in the top byte) and the numbered title sets.
  bool has_title(uint32_t id) const;
  void set_title_owned(uint32_t id, bool flag);
  std::vector<title_ref_t> owned_titles() const;
  bool set_myset_title(uint32_t set, uint32_t slot, uint32_t id);
  uint32_t myset_title(uint32_t set, uint32_t slot) const;
  std::string myset_title_names(uint32_t set) const;

 private:
  // The carry-over of a negative difficulty: start values, empty stores, characters made anew.
  void start_anew();
  void remake_units();
};

using user_list_t = std::deque<std::shared_ptr<user_t>>;

// The players; the current one is the last.
user_list_t& users();
// The current player, first made with the units of races 10 and 20 when there is none; lets the
// "no player unit. %d" exception of a missing player row pass.
std::shared_ptr<user_t>& current_user();
void clear_users();

// "GuildRank" within configuration numbers 3 (default 1) and 4 (default 99); new minus old.
int64_t set_guild_rank(int32_t value, script_var_view_t variables = script_var_view_t::live());
void set_difficulty(int32_t value);

}  // namespace orvane::usual
