// What the quest board lists: the quests on the board by page, each row's marks, icons and
// whether it may be taken, the rows' order, the row the cursor starts on and the first page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/quest_title_records.h"

namespace orvane::usual {

class user_t;

// 2 below rank 4, 3 for 4 to 6, 4 for 7 to 9, 5 from 10.
int32_t quest_rank_band(int32_t rank);

// The quests on the board that have a record, in id order: [1] all of them, [2] to [5] those of
// each rank band ([0] is unused).
std::array<std::vector<const questinf_t*>, 6> board_quest_lists(const user_t& user);

struct quest_row_t {
  int32_t id = 0;
  const questinf_t* quest = nullptr;
  bool taken = false;         // in one of the three current-quest slots
  bool cleared_mark = false;  // shows the cleared mark
  bool selectable = true;
  bool enabled = false;
  std::string rank_text, name;
  std::vector<uint32_t> marks;  // interface images: 809 taken, 810 cleared
  std::vector<uint32_t> icons;  // the kind's, then the flags', each drawn further left
};

quest_row_t make_quest_row(const user_t& user, const questinf_t& quest);

// Rows with a record before rows without (null included); enabled before disabled; by order number;
// else by id, a missing row counting as the largest.
bool quest_row_less(const quest_row_t* a, const quest_row_t* b);

// The row the player most likely wants: taken before ordinary before cleared or empty rows, those
// of the guild's rank first, then by order number and id. None without rows.
std::optional<size_t> quest_row_first(std::span<const quest_row_t* const> rows, int32_t guild_rank);

// The board's first page (1 all quests, 2 those below rank 4 while there are any): the page of the
// taken battle or delivery in slot 0 when that page holds it, else the page of the guild's rank,
// else the remembered page, else 1.
int32_t first_quest_page(const user_t& user, int32_t guild_rank, int32_t remembered);

// The height of the font a quest's name is drawn with at scale S: trunc(S * 18), unless the name
// is longer than 26 bytes (battle quests) or 32 (others); then the largest height down to 2 whose
// width for the name is within Snap(S * 253) or Snap(S * 295), else trunc(S * 18) after all.
int32_t quest_name_font_height(std::string_view name, int32_t kind, double scale,
                               const std::function<float(int32_t height)>& width);

}  // namespace orvane::usual
