// Two paths of the quest board and the fixture selector over the sample pack. The board's cursor
// over 12 battle quests (their stage walks kept, the reward grid laid out with its buttons) against
// filling the same grid from reward maps made beforehand: at most 1.5x. The fixture selector's
// type filter switched over 500 rows in name order with separators against a stable sort of the
// same rows by name alone: at most 3x. Prints both times and both ratios.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/menu_bench.h"
#include "bench/private_home.h"
#include "gamedata/quest_title_tables.h"
#include "modes/item_list_order.h"
#include "screens/fixture_selector.h"
#include "screens/quest_order.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

constexpr int kQuests = 12;
constexpr int32_t kBattleQuest = 5;

}  // namespace

int main() {
  const private_home_t home("quest_board_bench");
  GlDevice* device = OpenMenuBench(CORVALIS_SAMPLE_PACK);
  if (device == nullptr) return 1;
  auto user = std::make_shared<user_t>();
  users().push_back(user);
  user->set_quest_on_board(kBattleQuest, true);
  new script_stand_in_t;

  // The board, and 12 battle quests over the sample's four stages.
  auto* board = new quest_order_t(0);
  auto* page = dynamic_cast<quest_order_phase_t*>(board->current_page().get());
  const questinf_t* battle = find_questinf(kBattleQuest);
  if (page == nullptr || battle == nullptr) {
    std::printf("the board did not open\n");
    return 1;
  }
  std::vector<questinf_t> quests(kQuests, *battle);
  std::vector<quest_row_t> rows;
  const int32_t stages[] = {1, 2, 3, 5};
  for (int i = 0; i < kQuests; ++i) {
    quests[static_cast<size_t>(i)].target = stages[i % 4];
    rows.push_back(make_quest_row(*user, quests[static_cast<size_t>(i)]));
  }
  std::vector<std::map<item_id, int32_t, item_order>> ready;
  for (const quest_row_t& row : rows) {
    page->show_quest(row);
    auto& counts = ready.emplace_back();
    for (const auto& [item, count] : page->reward_icons_shown)
      counts[item] = static_cast<int32_t>(count);
  }
  size_t icons = 0;
  for (const auto& counts : ready) icons += counts.size();
  std::printf("battle quests: %d, reward icons: %zu\n", kQuests, icons);
  const auto cursor = [&] {
    for (const quest_row_t& row : rows) page->show_quest(row);
    return 0;
  };
  const auto grid = [&] {
    for (const auto& counts : ready) {
      remove_icon_buttons(page->reward_grid, *page->buttons);
      layout_item_icons(page->reward_grid, counts);
      add_icon_buttons(page->reward_grid, *page->buttons, 3);
    }
    return 0;
  };
  const best_times_t board_times = BestTimes(cursor, grid, 100);
  std::printf("cursor over %d quests: %.3f ms, the grid from ready maps: %.3f ms\n", kQuests,
              board_times.a * 1e3, board_times.b * 1e3);
  std::printf("cursor / ready grid: %.2fx (at most 1.5x)\n", board_times.ratio());
  board->close(0);
  ReleaseAllProcesses();

  // The selector over about 500 rows: the sample's fixture items in both styles and many plus
  // levels, one of each.
  new script_stand_in_t;
  for (int16_t id = 30; id <= 38; ++id) {
    for (int8_t plus = 0; plus < 84; ++plus) {
      user->add_item_count({id, 0, plus}, 1);
      user->add_item_count({id, 1, plus}, 1);
    }
  }
  auto* selector = new fixture_selector_t(item_id{}, 0);
  auto* fixtures = dynamic_cast<fixture_select_phase_t*>(selector->top_phase().get());
  if (fixtures == nullptr || fixtures->rows.empty()) {
    std::printf("the selector did not open\n");
    return 1;
  }
  fixtures->set_sort(1);
  std::vector<const itemdat_t*> sorted;
  for (const fixture_row_t& row : fixtures->rows) sorted.push_back(&row);
  std::printf("fixture rows: %zu, listed in name order: %zu\n", fixtures->rows.size(),
              fixtures->list->GetRowCount());
  // Each round lists the rows twice: other furniture only, then every type again.
  const auto set_style = [&] {
    fixtures->set_style(6);
    fixtures->set_style(0);
    return 0;
  };
  const auto stable_sort = [&] {
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<const itemdat_t*> rows_copy = sorted;
      std::stable_sort(
          rows_copy.begin(), rows_copy.end(),
          [](const itemdat_t* a, const itemdat_t* b) { return item_name_less(a->item, b->item); });
    }
    return 0;
  };
  const best_times_t selector_times = BestTimes(set_style, stable_sort, 100);
  std::printf("set_style over %zu rows: %.3f ms, stable sort by name: %.3f ms\n", sorted.size(),
              selector_times.a * 1e3 / 2, selector_times.b * 1e3 / 2);
  std::printf("set_style / stable sort: %.2fx (at most 3x)\n", selector_times.ratio());
  selector->close(0);
  ReleaseAllProcesses();

  user.reset();
  CloseMenuBench(device);
  return 0;
}
