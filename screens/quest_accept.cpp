// The quest board's confirmations and what accepting one does.
#include "screens/quest_accept.h"

#include <initializer_list>
#include <span>

#include "gamedata/btl_text.h"
#include "gamedata/declared_format.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

// The UI text with its arguments; else the fallback with as many of them as it takes.
std::string text(uint32_t index, std::string_view fallback,
                 std::initializer_list<format_arg_t> args) {
  // The UI text table is tried first and its string is moved out. The fallback loop below runs
  // when the index isn't found.
  text_value_t value = format_btl_text(index, args);
  if (value.found) return std::move(value.text);
  std::span<const format_arg_t> given(args.begin(), args.size());
  // Tries the full argument list, then drops the last argument each time. Three arguments give
  // tries with 3, 2, 1 and 0 of them, and the first that formats is returned.
  for (size_t count = given.size() + 1; count-- > 0;)
    if (auto line = format_declared(fallback, given.first(count))) return *line;
  return std::string(fallback);
}

// The name is a fixed-size field that may fill its whole array without a terminator, so the length
// is bounded by the field size.
std::string quest_name(const questinf_t& quest) {
  return std::string(quest.name, strnlen(quest.name, sizeof quest.name));
}

int32_t plain_free(const user_t& user, item_id item) { return user.stock({item.id, 0, 0}).count; }

}  // namespace

// A quest not yet taken goes straight to the confirmation, with no look at the stock or the slots.
// The later checks concern taken quests.
quest_decision_t decide_quest(const user_t& user, const questinf_t& quest, bool taken) {
  if (!taken) return quest_decision_t::confirm;
  if (quest.is_delivery()) {
    const item_id item = quest.delivery_item();
    if (item.id == 0 || quest.delivery_count() <= 0) return quest_decision_t::refused;
    // The sum is made in 64 bits so that two large stacks cannot overflow. With 5 needed, 3 and 2
    // held give 5 and confirm, while 3 and 1 give a shortage.
    const int64_t held = int64_t{plain_free(user, item)} + user.stock({item.id, 1, 0}).count;
    return held >= quest.delivery_count() ? quest_decision_t::confirm : quest_decision_t::shortage;
  }
  if (quest.is_battle())
    return user.quest_slots[static_cast<size_t>(quest.kind_index())] == quest.id
               ? quest_decision_t::already_taken
               : quest_decision_t::refused;
  return quest_decision_t::refused;
}

std::vector<std::string> confirmation_lines(const user_t& user, const questinf_t& quest,
                                            bool hand_in) {
  const std::string name = quest_name(quest);
  if (!hand_in) {
    std::vector<std::string> lines;
    const int32_t slot = quest.kind_index();
    const questinf_t* current =
        slot < 3 ? find_questinf(user.quest_slots[static_cast<size_t>(slot)]) : nullptr;
    // The record's id is compared with the slot again, so a lookup that returns another record
    // adds no cancel line. The temporary name string lives until the whole push_back statement
    // ends, which keeps its view valid.
    if (current != nullptr && current->id == user.quest_slots[static_cast<size_t>(slot)])
      lines.push_back(text(23, "cancel \"%s\",", {std::string_view(quest_name(*current))}));
    lines.push_back(text(24, "take on \"%s\".", {std::string_view(name)}));
    return lines;
  }
  const item_id item = quest.delivery_item();
  const std::string item_text = item_name(resolve_item(item));
  // Without an item name the question falls back to the quest's name and a general completion
  // line.
  if (item_text.empty())
    return {text(17, "\"%s\" ", {std::string_view(name)}), text(18, "complate ?", {})};
  const int64_t needed = quest.delivery_count();
  // The wording follows the plain stock. For 5 needed, holding 5 or more uses text 19 with 5,
  // holding 2 uses text 21 with 2 and 3 still lacking, and holding none uses text 20 with 5.
  const int64_t held = plain_free(user, item);
  std::string first;
  if (held >= needed)
    first = text(19, "\"%s\",%d", {std::string_view(item_text), needed});
  else if (held >= 1)
    first = text(21, "\"%s\",%d", {std::string_view(item_text), held, needed - held});
  else
    first = text(20, "\"%s\",%d", {std::string_view(item_text), needed});
  return {first, text(22, "delivery ?", {})};
}

quest_acceptance_t accept_quest(user_t& user, const questinf_t& quest, bool hand_in,
                                int32_t argument) {
  quest_acceptance_t result;
  if (!hand_in) {
    result.accepted = true;
    result.results = {quest.id, quest.kind_index(), 0, 0};
    return result;
  }
  const item_id item = quest.delivery_item();
  if (!quest.is_delivery() || item.id == 0 || quest.delivery_count() <= 0) return result;
  int64_t free = 0;
  // Adds up every stack whose id and plus level match, whatever else differs in the key.
  for (const auto& [id, stock] : user.items)
    if (id.id == item.id && id.plus == item.plus) free += stock.count;
  if (free < quest.delivery_count()) {
    result.shortage = true;
    return result;
  }
  result.accepted = true;
  // The -1 stands where taking on puts the kind index, and the last two words carry the item's
  // packed bits and the count.
  result.results = {quest.id, -1, static_cast<int32_t>(item.bits()), quest.delivery_count()};
  user.battle_log.latest_battle_race = argument;
  user.add_quest_reward(quest.id, &quest, 1.0f, 1.0f);
  return result;
}

}  // namespace orvane::usual
