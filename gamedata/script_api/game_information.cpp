// The 53 game information codes over the current player, the quest, title, oracle and race tables,
// the script variables and the battle speed setting: a table of one reader and one writer per code.
#include "gamedata/script_api/game_information.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "core/settings.h"
#include "gamedata/action_tables.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/race_tables.h"
#include "gamedata/script_api/information_code.h"
#include "gamedata/title_ref.h"
#include "script/script_binder.h"
#include "script/script_vars.h"

namespace orvane {
namespace {

using usual::user_t;

using game_code_t = information_code_t<user_t>;

// What a reader returns for an index it does not serve, and the public read for a code without a
// reader. Some misses answer otherwise: an unlogged race counts 0 kills and a missing oracle gives
// empty text, so a script cannot take it as the sign of every miss.
const script_value_t kNothing{};

script_value_t int_value(int32_t v) { return script_value_t::from_int(v); }
script_value_t uint_value(uint32_t v) { return script_value_t::from_uint(v); }
script_value_t real_value(double v) { return script_value_t::from_double(v); }
script_value_t text_value(std::string_view v) { return script_value_t::from_text(std::string(v)); }
// A flag of the latest battle or of the enemy log as scripts test it: 0 or -1.
script_value_t flag_value(bool set) { return int_value(set ? -1 : 0); }

// For codes that hold one value and so accept index 0 alone. The caller has already computed
// `value` when this runs, so another index discards the work rather than saving it.
script_value_t at_zero(int32_t index, const script_value_t& value) {
  return index == 0 ? value : kNothing;
}

// `read` runs only with a record that was found, so the quest readers use its reference without a
// test of their own.
template <typename Read>
script_value_t with_quest(int32_t quest, Read read) {
  const questinf_t* record = find_questinf(quest);
  return record != nullptr ? read(*record) : kNothing;
}

// The enemy log's word of a race; 0 when the race is not logged.
uint32_t enemy_word(const user_t& user, int32_t race) {
  const auto& enemies = user.battle_totals.enemies;
  const auto found = enemies.find(race);
  return found == enemies.end() ? 0 : found->second;
}

// A log word keeps its count in the low 24 bits, up to 16,777,215, and flags above them.
// 0x20000005 is a count of 5 with the mutation bit set, so a count must be masked before it is
// compared or handed out.
constexpr uint32_t kCountBits = 0xFFFFFF;
constexpr uint32_t kBossBit = 1u << 28;
constexpr uint32_t kMutationBit = 1u << 29;

// The ordinary enemy races of the race table, in its order: 100 to 999 without the special ones.
template <typename Visit>
void for_each_ordinary_enemy(Visit visit) {
  // The visitor returns false to end the walk early. The range is tested first, so neither the
  // special-race test nor the visitor meets a race outside 100 to 999.
  for (const raceinf_t *row = race_table.begin(), *end = race_table.end(); row != end; ++row) {
    if (row->race >= 100 && row->race <= 999 && !is_special_race_wide(row->race) && !visit(*row))
      return;
  }
}

// The smallest kill count over the ordinary enemy races; 0 as soon as one has none.
script_value_t least_kills(const user_t& user) {
  // The starting value also marks that no race was visited. A masked count has 24 bits at the most
  // and can never equal it.
  uint32_t least = std::numeric_limits<uint32_t>::max();
  for_each_ordinary_enemy([&](const raceinf_t& row) {
    least = std::min(least, enemy_word(user, row.race) & kCountBits);
    // Nothing is lower than 0, so the walk stops there: counts 7, 3, 0 end it at the third race
    // with 0 as the answer.
    return least != 0;
  });
  // With no ordinary race in the table the starting value is still in place, and it must become 0
  // rather than reach the script as 4294967295.
  return uint_value(least == std::numeric_limits<uint32_t>::max() ? 0 : least);
}

// By a race: its bit as 0 or -1; index 0: 1 when any ordinary enemy race has it, else nothing.
script_value_t enemy_bit(const user_t& user, int32_t index, uint32_t bit) {
  if (index != 0) return flag_value((enemy_word(user, index) & bit) != 0);
  bool any = false;
  for_each_ordinary_enemy([&](const raceinf_t& row) {
    // Plain assignment is enough, with no need to gather the bits of earlier races, because the
    // walk ends at the first race that has the bit.
    any = (enemy_word(user, row.race) & bit) != 0;
    return !any;
  });
  return any ? int_value(1) : kNothing;
}

// The shift binds before the `&`, so this tests the one bit. With flags of 5 (binary 0101), bits 0
// and 2 read as -1 and bits 1 and 3 as 0.
script_value_t latest_flag(const user_t& user, int32_t index, int bit) {
  return at_zero(index, flag_value((user.battle_log.latest_flags >> bit & 1) != 0));
}

// The n-th food of the latest battle in key order, or nothing.
template <typename Read>
script_value_t nth_food(const user_t& user, int32_t n, Read read) {
  const auto& foods = user.battle_log.foods;
  // `std::next` has no bound of its own, so n must be checked before the step. Indexes start at 0,
  // and an empty log refuses every one.
  if (n < 0 || static_cast<size_t>(n) >= foods.size()) return kNothing;
  return read(*std::next(foods.begin(), n));
}

// A title set index: the set in the low 24 bits, the slot in the top byte.
struct myset_slot_t {
  uint32_t set;
  uint32_t slot;
};
// The index becomes unsigned before the shift, so a negative one brings zeros into the slot and
// not copies of its sign. 0x02000005 is set 5, slot 2; -16777211, which is 0xFF000005, is set 5,
// slot 255.
myset_slot_t myset_slot(int32_t index) {
  const auto bits = static_cast<uint32_t>(index);
  return {bits & 0xFFFFFF, bits >> 24};
}
// Only the name reader gives this slot a meaning. The reader of single titles answers nothing for
// it, as for every slot from 4 up.
constexpr uint32_t kAllSlots = 255;

script_value_t myset_name(user_t& user, int32_t index) {
  const myset_slot_t at = myset_slot(index);
  // This test has to come before the range test below, which would refuse 255 along with the other
  // slots that do not exist.
  if (at.slot == kAllSlots) return text_value(user.myset_title_names(at.set));
  if (at.slot >= 4) return kNothing;
  return text_value(title_ref_t(user.myset_title(at.set, at.slot)).name());
}

// Unlike `with_quest`, a missing record gives empty text. The view from `read` is copied into a
// string by `text_value`, so it need not outlive this call.
template <typename Read>
script_value_t with_oracle(int32_t oracle, Read read) {
  const oracleinf_t* record = find_oracleinf(oracle);
  return text_value(record != nullptr ? read(*record) : std::string_view());
}

// A set bit reads as 1 here, not as the -1 that `flag_value` gives for the battle log's flags. An
// unknown quest reads as nothing, which keeps it apart from a quest without the bit.
script_value_t quest_kind_bit(int32_t quest, uint32_t bit) {
  return with_quest(quest,
                    [bit](const questinf_t& q) { return int_value((q.kind_flags & bit) != 0); });
}

bool set_quest_slot(user_t& user, int32_t index, const script_value_t& value) {
  if (index >= 0 && index < 3) {
    // The number is stored as given, without a look-up in the quest table, so a reader of the
    // slots must expect a value that names no quest.
    user.quest_slots[static_cast<size_t>(index)] = value.to_int();
    return true;
  }
  // The automatic type is left to the user's own method, whose result becomes the answer; any
  // other index is refused with false.
  return index == usual::QUESTTYPE_Auto && user.set_quest_slot(value.to_int(), index);
}

// The special index hides every quest only together with the value 0. Either path reports true, so
// the result does not tell a script whether the quest exists.
bool set_quest_visible(user_t& user, int32_t index, const script_value_t& value) {
  constexpr int32_t kEveryQuest = -32768;
  if (index == kEveryQuest && value.to_int() == 0) {
    user.hide_all_quests();
  } else {
    user.set_quest_on_board(index, value.to_int() != 0);
  }
  return true;
}

// The entries carry no code of their own: their place in the array is the code. One inserted or
// removed in the middle would shift all that follow, which is why reserved codes keep an empty
// entry. An entry with a single function can only be read, and an empty one neither read nor
// written; the two public functions test for the null pointers this leaves.
const game_code_t kGameCodes[] = {
    /* GINF_None */ {},
    /* GINF_Money */
    {[](user_t& u, int32_t i) { return at_zero(i, real_value(static_cast<double>(u.money))); },
     [](user_t& u, int32_t i, const script_value_t& v) {
       // The index test guards the change, and the comma then makes the answer true whatever the
       // setter returns. The other writers for index 0 follow the same pattern. The amount arrives
       // as a double and loses its fraction toward zero: 1234.9 sets 1234.
       return i == 0 && (u.set_money(truncated_int64(v.to_double())), true);
     }},
    /* GINF_Reliability */
    {[](user_t& u, int32_t i) { return at_zero(i, real_value(u.reliability)); },
     [](user_t& u, int32_t i, const script_value_t& v) {
       // Only the upper end is cut here: 3e9 becomes 2147483647, while a negative number goes to
       // the setter in 64 bits. The explicit `int64_t` lets both arguments of `std::min` share one
       // type.
       const int64_t wanted = std::min<int64_t>(truncated_int64(v.to_double()), INT32_MAX);
       return i == 0 && (u.set_reliability(wanted), true);
     }},
    /* GINF_Guild */
    {[](user_t&, int32_t i) { return at_zero(i, int_value(GetScriptVar("GuildRank"))); },
     [](user_t&, int32_t i, const script_value_t& v) {
       // The reader takes the rank from a script variable, but a write goes through the rank's
       // setter and does not store the variable here.
       return i == 0 && (usual::set_guild_rank(v.to_int()), true);
     }},
    /* GINF_Quest */
    {[](user_t& u, int32_t i) {
       return i >= 0 && i < 3 ? int_value(u.quest_slots[static_cast<size_t>(i)]) : kNothing;
     },
     set_quest_slot},
    /* GINF_QuestVisible */
    {[](user_t& u, int32_t i) {
       // The record itself is not used; the look-up is there so that an unknown quest reads as
       // nothing rather than as 0.
       return with_quest(i, [&](const questinf_t&) { return int_value(u.quest_on_board(i)); });
     },
     set_quest_visible},
    /* GINF_QuestClear */
    {[](user_t& u, int32_t i) {
       return with_quest(i, [&](const questinf_t&) { return int_value(u.quest_cleared(i)); });
     },
     [](user_t& u, int32_t i, const script_value_t&) { return u.clear_quest(i), true; }},
    /* GINF_QuestClearCount */
    {[](user_t& u, int32_t i) {
      return with_quest(i, [&](const questinf_t&) { return uint_value(u.quest_clear_count(i)); });
    }},
    /* GINF_QuestMoney */
    {[](user_t&, int32_t i) {
      return with_quest(
          i, [](const questinf_t& q) { return real_value(static_cast<double>(q.reward_money)); });
    }},
    /* GINF_QuestReliability */
    {[](user_t&, int32_t i) {
      return with_quest(i, [](const questinf_t& q) { return real_value(q.reward_reliability); });
    }},
    /* GINF_QuestType */
    {[](user_t&, int32_t i) {
      return with_quest(i, [](const questinf_t& q) { return int_value(q.kind_index()); });
    }},
    /* GINF_QuestBattleStage */
    {[](user_t&, int32_t i) {
      return with_quest(i, [](const questinf_t& q) {
        return uint_value(static_cast<uint32_t>(q.battle_stage()));
      });
    }},
    /* GINF_QuestBattleSpot */
    {[](user_t&, int32_t i) {
      return with_quest(i, [](const questinf_t& q) { return int_value(q.battle_spot()); });
    }},
    /* GINF_QuestBattleTime */
    {[](user_t&, int32_t i) {
      return with_quest(i, [](const questinf_t& q) { return int_value(q.battle_time); });
    }},
    /* GINF_QuestItem */
    {[](user_t&, int32_t i) {
      // Scripts receive the item id as its raw bits, the form from which `item_id::from_bits`
      // rebuilds it.
      return with_quest(i,
                        [](const questinf_t& q) { return uint_value(q.delivery_item().bits()); });
    }},
    /* GINF_QuestItemCount */
    {[](user_t&, int32_t i) {
      return with_quest(i, [](const questinf_t& q) { return int_value(q.delivery_count()); });
    }},
    /* GINF_RankClearCount */
    {[](user_t& u, int32_t i) {
      // As an unsigned number a negative rank becomes huge (-1 is 4294967295), so the one
      // comparison below refuses both ends of the range. A rank outside the list answers 0, not
      // nothing.
      const auto rank = static_cast<uint32_t>(i);
      return uint_value(rank < u.cleard_quest.size() ? static_cast<uint32_t>(u.cleard_quest[rank])
                                                     : 0);
    }},
    /* GINF_BattleUnit */
    {[](user_t& u, int32_t i) { return at_zero(i, int_value(u.battle_log.latest_battle_race)); }},
    /* GINF_Oracle */
    {[](user_t& u, int32_t i) { return at_zero(i, int_value(u.oracle)); },
     [](user_t& u, int32_t i, const script_value_t& v) {
       // Without the `, true` the assigned value itself would be the answer, and writing oracle 0
       // would look like a refused write.
       return i == 0 && (u.oracle = v.to_int(), true);
     }},
    /* GINF_Title */
    {[](user_t& u, int32_t i) { return int_value(u.has_title(static_cast<uint32_t>(i))); },
     [](user_t& u, int32_t i, const script_value_t& v) {
       // The index is a title id here, so there is no test for 0 and the write always reports
       // success. Any value other than 0 marks the title as owned.
       return u.set_title_owned(static_cast<uint32_t>(i), v.to_int() != 0), true;
     }},
    /* GINF__RESERVE */ {},
    /* GINF_LatestBomb */
    {[](user_t& u, int32_t i) { return at_zero(i, uint_value(u.battle_log.latest_bomb)); }},
    /* GINF_LatestSkill */
    {[](user_t& u, int32_t i) { return at_zero(i, uint_value(u.battle_log.latest_skill)); }},
    /* GINF_LatestFoodsCount */
    {[](user_t& u, int32_t i) {
      // This count bounds the index of the two food codes that follow: with 3 foods they answer
      // for 0, 1 and 2.
      return at_zero(i, uint_value(static_cast<uint32_t>(u.battle_log.foods.size())));
    }},
    /* GINF_LatestFoodID */
    {[](user_t& u, int32_t i) {
      return nth_food(u, i, [](const auto& food) { return int_value(food.first); });
    }},
    /* GINF_LatestFoodCount */
    {[](user_t& u, int32_t i) {
      return nth_food(u, i, [](const auto& food) { return uint_value(food.second & kCountBits); });
    }},
    /* GINF_LatestZako */ {[](user_t& u, int32_t i) { return latest_flag(u, i, 0); }},
    /* GINF_LatestDeadEnemy */ {[](user_t& u, int32_t i) { return latest_flag(u, i, 1); }},
    /* GINF_LatestAliveEnemy */ {[](user_t& u, int32_t i) { return latest_flag(u, i, 2); }},
    /* GINF_LatestBother */ {[](user_t& u, int32_t i) { return latest_flag(u, i, 3); }},
    /* GINF_TotalKill */
    {[](user_t& u, int32_t i) { return at_zero(i, uint_value(u.battle_totals.total_kill)); }},
    /* GINF_TotalResurrect */
    {[](user_t& u, int32_t i) { return at_zero(i, uint_value(u.battle_totals.total_resurrect)); }},
    /* GINF_TotalHaunted */
    {[](user_t& u, int32_t i) { return at_zero(i, uint_value(u.battle_totals.total_haunted)); }},
    /* GINF_TotalPick */
    {[](user_t& u, int32_t i) { return at_zero(i, uint_value(u.battle_totals.total_pick)); }},
    /* GINF_EnemyKill */
    {[](user_t& u, int32_t i) {
      // Index 0 is no race here but asks for the minimum over the ordinary enemy races.
      return i == 0 ? least_kills(u) : uint_value(enemy_word(u, i) & kCountBits);
    }},
    /* GINF_EnemyMutation */ {[](user_t& u, int32_t i) { return enemy_bit(u, i, kMutationBit); }},
    /* GINF__RESERVE2 */ {},
    /* GINF_WeaponUsed */
    {[](user_t& u, int32_t i) {
      const auto& weapons = u.battle_totals.weapons;
      // The log's keys are 16 bits wide, so only the low half of the index takes part: 0x10005
      // finds the entry of 5.
      const auto found = weapons.find(static_cast<int16_t>(i));
      return uint_value(found == weapons.end() ? 0 : found->second & kCountBits);
    }},
    /* GINF_TitleText */
    {[](user_t&, int32_t i) { return text_value(title_ref_t(static_cast<uint32_t>(i)).name()); }},
    /* GINF_Myset */
    {[](user_t& u, int32_t i) {
       const myset_slot_t at = myset_slot(i);
       return at.slot < 4 ? uint_value(u.myset_title(at.set, at.slot)) : kNothing;
     },
     [](user_t& u, int32_t i, const script_value_t& v) {
       const myset_slot_t at = myset_slot(i);
       // The slot is passed on without a test, and the setter's own result is the answer, unlike
       // the writers that report true once the index fits.
       return u.set_myset_title(at.set, at.slot, v.to_uint());
     }},
    /* GINF_MysetName */ {myset_name},
    /* GINF_TitleComment */
    {[](user_t&, int32_t i) {
      return text_value(title_ref_t(static_cast<uint32_t>(i)).description());
    }},
    /* GINF_Time */
    {[](user_t& u, int32_t i) { return at_zero(i, real_value(u.battle_log.time)); },
     [](user_t& u, int32_t i, const script_value_t& v) {
       return i == 0 && (u.battle_log.time = v.to_double(), true);
     }},
    /* GINF_Rank */
    {[](user_t& u, int32_t i) { return at_zero(i, int_value(u.battle_log.rank)); },
     [](user_t& u, int32_t i, const script_value_t& v) {
       return i == 0 && (u.battle_log.rank = v.to_int(), true);
     }},
    /* GINF_OracleName */
    {[](user_t&, int32_t i) {
      return with_oracle(i, [](const oracleinf_t& o) { return o.name_text(); });
    }},
    /* GINF_OracleComment */
    {[](user_t&, int32_t i) {
      return with_oracle(i, [](const oracleinf_t& o) { return o.comment_text(); });
    }},
    /* GINF_IsPlus */ {[](user_t&, int32_t) { return int_value(1); }},
    /* GINF_Speed */
    {[](user_t&, int32_t i) { return at_zero(i, int_value(Settings.BattleSpeed)); },
     [](user_t&, int32_t i, const script_value_t& v) {
       // The speed belongs to the shared settings and not to the user's record, so it stays in
       // force whichever user is current. The number is stored as it comes.
       return i == 0 && (Settings.BattleSpeed = v.to_int(), true);
     }},
    /* GINF_Difficulty */
    {[](user_t&, int32_t i) { return at_zero(i, int_value(GetScriptVar("Difficulty"))); },
     [](user_t&, int32_t i, const script_value_t& v) {
       return i == 0 && (usual::set_difficulty(v.to_int()), true);
     }},
    /* GINF_QuestIsUrgency */ {[](user_t&, int32_t i) {
      return quest_kind_bit(i, questinf_t::kUrgent);
    }},
    /* GINF_QuestIsFree */ {[](user_t&, int32_t i) {
      return quest_kind_bit(i, questinf_t::kFree);
    }},
    /* GINF_QuestIsBulk */ {[](user_t&, int32_t i) {
      return quest_kind_bit(i, questinf_t::kBulk);
    }},
    /* GINF_EnemyBoss */ {[](user_t& u, int32_t i) { return enemy_bit(u, i, kBossBit); }},
};
// This catches an entry added or dropped by mistake, but not two entries that have changed places.
static_assert(std::size(kGameCodes) == 53);

}  // namespace

// Converting NaN or a double outside the range to an integer is undefined in C++, so those cases
// are settled before the cast. NaN has to go first, since it would fail both comparisons and reach
// the cast. The upper test uses 2^63 because the largest `int64_t`, 2^63 - 1, has no exact double.
// What remains is cut toward zero: -2.7 gives -2.
int64_t truncated_int64(double d) {
  if (std::isnan(d)) return 0;
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(d);
}

script_value_t read_game_information(int32_t code, int32_t index) {
  return RunGameNative(kNothing, [&] {
    // The user is dereferenced before the code is looked up, so a current user must exist even for
    // codes that never touch it, such as the battle speed.
    user_t& user = *usual::current_user();
    const game_code_t* entry = find_information_code(kGameCodes, code);
    return entry != nullptr && entry->read != nullptr ? entry->read(user, index) : kNothing;
  });
}

// True means that the code has a writer and that the writer accepted the index. An unknown code, a
// code that can only be read and a refused index all give the same false.
bool write_game_information(int32_t code, int32_t index, const script_value_t& value) {
  return RunGameNative(false, [&] {
    user_t& user = *usual::current_user();
    const game_code_t* entry = find_information_code(kGameCodes, code);
    // The order matters: each test protects the next from a null pointer.
    return entry != nullptr && entry->write != nullptr && entry->write(user, index, value);
  });
}

}  // namespace orvane
