// The quest board's rows and pages.
#include "screens/quest_rows.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kTakenMark = 809, kClearedMark = 810;
constexpr int32_t kFreeBase = 10000;

// The flag bits of the kind word and their icons, in drawing order.
constexpr std::array<std::pair<int, uint32_t>, 5> kFlagIcons = {
    {{12, 803}, {11, 802}, {10, 801}, {8, 805}, {13, 804}}};

// Pages 3 to 5 are refused even when their lists hold quests, so first_quest_page can answer with
// 1 or 2 only.
bool has_page(const user_t& user, int32_t page) {
  if (page == 1) return true;
  return page == 2 && !board_quest_lists(user)[2].empty();
}

}  // namespace

int32_t quest_rank_band(int32_t rank) {
  if (rank < 4) return 2;
  if (rank <= 6) return 3;
  if (rank <= 9) return 4;
  return 5;
}

std::array<std::vector<const questinf_t*>, 6> board_quest_lists(const user_t& user) {
  std::array<std::vector<const questinf_t*>, 6> lists;
  for (const auto& [id, state] : user.quest_states) {
    // Bit 0 of the state word puts a quest on the board; the other bits play no part here.
    if ((state & 1) == 0) continue;
    const questinf_t* quest = find_questinf(id);
    if (quest == nullptr || quest->id != id) continue;
    lists[1].push_back(quest);
    // The band is between 2 and 5 for any rank, so the index stays inside the six lists and each
    // quest lands in list 1 and in one band list.
    lists[static_cast<size_t>(quest_rank_band(quest->rank))].push_back(quest);
  }
  return lists;
}

quest_row_t make_quest_row(const user_t& user, const questinf_t& quest) {
  quest_row_t row;
  row.id = quest.id;
  row.quest = &quest;
  row.rank_text = quest.rank < 0 ? std::string() : std::to_string(quest.rank);
  // strnlen stops at the end of the field, so a name that fills it without a terminator is not
  // read past.
  row.name = std::string(quest.name, strnlen(quest.name, sizeof quest.name));
  row.taken = std::find(user.quest_slots.begin(), user.quest_slots.end(), quest.id) !=
              user.quest_slots.end();
  if (row.taken) row.marks.push_back(kTakenMark);
  const bool cleared = user.quest_clear_count(quest.id) >= 1;
  if ((quest.kind_flags & questinf_t::kFree) == 0) {
    row.cleared_mark = cleared;
    // A quest without the free flag can be done once: a clear disables its row. A free quest stays
    // enabled after a clear.
    row.selectable = row.enabled = !cleared;
  } else {
    // A free quest also counts as cleared through the quest 10000 ids below it: 10025 looks at 25.
    // Quest 10000 is left out, as it would look up id 0.
    row.cleared_mark =
        cleared || (quest.id != kFreeBase && user.quest_cleared(quest.id - kFreeBase));
    row.selectable = row.enabled = true;
  }
  if (row.cleared_mark) row.marks.push_back(kClearedMark);
  const int32_t kind = quest.kind();
  // Kinds 1, 2 and 3 give images 806, 807 and 808; other kinds add no icon.
  if (kind >= 1 && kind <= 3) row.icons.push_back(805 + static_cast<uint32_t>(kind));
  for (const auto& [bit, image] : kFlagIcons)
    if ((quest.kind_flags >> bit & 1) != 0) row.icons.push_back(image);
  return row;
}

bool quest_row_less(const quest_row_t* a, const quest_row_t* b) {
  // Two null rows compare false both ways, as a sort's ordering requires of equals.
  if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
  if (a->enabled != b->enabled) return a->enabled;
  if (a->quest != nullptr && b->quest != nullptr && a->quest->order != b->quest->order)
    return a->quest->order < b->quest->order;
  return a->id < b->id;
}

std::optional<size_t> quest_row_first(std::span<const quest_row_t* const> rows,
                                      int32_t guild_rank) {
  const auto key = [&](const quest_row_t* row) {
    if (row == nullptr || row->quest == nullptr) return std::make_tuple(3, 1, 0, 0);
    // Taken is tested first, so a free quest that is taken again after a clear still ranks 0 and
    // not 3.
    const int kind = row->taken ? 0 : row->cleared_mark ? 3 : 2;
    return std::make_tuple(kind, row->quest->rank == guild_rank ? 0 : 1, row->quest->order,
                           row->id);
  };
  std::optional<size_t> best;
  for (size_t at = 0; at < rows.size(); ++at)
    if (!best || key(rows[at]) < key(rows[*best])) best = at;
  return best;
}

int32_t first_quest_page(const user_t& user, int32_t guild_rank, int32_t remembered) {
  const questinf_t* current = find_questinf(user.quest_slots[0]);
  if (current != nullptr && current->id == user.quest_slots[0]) {
    const int32_t page = quest_rank_band(current->rank);
    if (has_page(user, page)) {
      const auto lists = board_quest_lists(user);
      const auto& list = lists[static_cast<size_t>(page)];
      // Both pointers come from find_questinf, so the record's address is enough to tell whether
      // the page holds the quest. One that is no longer on the board falls through to the guild's
      // rank.
      if (std::find(list.begin(), list.end(), current) != list.end()) return page;
    }
  }
  if (const int32_t page = quest_rank_band(guild_rank); has_page(user, page)) return page;
  if (has_page(user, remembered)) return remembered;
  return 1;
}

int32_t quest_name_font_height(std::string_view name, int32_t kind, double scale,
                               const std::function<float(int32_t height)>& width) {
  const bool battle = kind == 2 || kind == 3;
  const auto start = static_cast<int32_t>(scale * 18.0);
  if (name.size() <= (battle ? 26u : 32u)) return start;
  const float limit = std::nearbyint(static_cast<float>(scale * (battle ? 253.0 : 295.0)));
  // At scale 1 a long battle name starts at height 18 and goes down a step at a time until it
  // measures 253 or less. If no height fits, the starting height is used and the name runs over.
  for (int32_t height = start; height >= 2; --height)
    if (width(height) <= limit) return height;
  return start;
}

}  // namespace orvane::usual
