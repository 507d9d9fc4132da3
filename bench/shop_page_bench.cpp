// The shop's buy page of 15 rows with icons, drawn through the list and the shop's row drawing from
// the second frame on (the icons are loaded by the first), against the same icons and texts drawn
// by bare quad and outlined-text calls from lists built beforehand; both up to glFinish, over the
// sample pack's items and pictures. Prints both times and the ratio (at most 1.5x).
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/menu_bench.h"
#include "bench/private_home.h"
#include "gamedata/item_records.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "modes/dialog_text.h"
#include "screens/shop_menu.h"

namespace {

using orvane::image_quad_t;
using orvane::usual::itemdat_t;
using orvane::usual::shop_menu_phase_t;

constexpr int kRows = 15;
constexpr int kFramesPerRound = 10;

// One shown row: its icon and its three texts at their places.
struct drawn_row_t {
  image_quad_t icon;
  std::array<std::string, 3> texts;
  std::array<float, 3> x;
  std::array<orvane::usual::text_alignment_t, 3> alignment;
  float middle;
  D3DCOLOR colour, outline;
};

class rows_widget_t : public menu2::CWidget {
 public:
  rows_widget_t(std::vector<drawn_row_t> rows, D3DFont* font)
      : CWidget(0, 0), rows_(std::move(rows)), font_(font) {}
  ~rows_widget_t() override { LeaveTree(); }
  void Draw() override {
    for (drawn_row_t& row : rows_) {
      row.icon.draw(true);
      for (size_t i = 0; i < 3; ++i) {
        orvane::usual::draw_text_outlined_rounded(row.texts[i].c_str(), *font_, row.x[i],
                                                  row.middle, row.alignment[i], row.colour,
                                                  row.outline);
      }
    }
  }
  uint32_t Input(const menu2::SInputEvent&, uint32_t flags) override { return flags; }

 private:
  std::vector<drawn_row_t> rows_;
  D3DFont* font_;
};

// The rows the list shows, as the shop's row drawing places them.
std::vector<drawn_row_t> RowsOf(shop_menu_phase_t& page) {
  std::vector<drawn_row_t> rows;
  for (size_t row = 0; row < page.list->GetRowCount() && rows.size() < kRows; ++row) {
    const itemdat_t* entry = page.entry_of(page.list->RowAt(row));
    if (entry == nullptr || entry->separator != nullptr) continue;
    const menu2::CellRect cell = page.list->GetCellRect({0, static_cast<int32_t>(row)});
    drawn_row_t& drawn = rows.emplace_back();
    drawn.icon = entry->icon;
    drawn.texts = entry->texts;
    drawn.x = {cell.left + 28.0f, cell.left + 241.0f, cell.left + 288.0f};
    drawn.alignment = {{{-1, 0}, {1, 0}, {1, 0}}};
    drawn.middle = (cell.top + cell.bottom) / 2.0f;
    drawn.colour = entry->enabled ? 0xffffffff : 0xff606060;
    drawn.outline = entry->enabled ? 0xff000000 : 0x60a0a0a0;
  }
  return rows;
}

}  // namespace

int main() {
  const private_home_t home("shop_page_bench");
  GlDevice* device = OpenMenuBench(CORVALIS_SAMPLE_PACK);
  if (device == nullptr) return 1;
  auto user = std::make_shared<orvane::usual::user_t>();
  orvane::usual::users().push_back(user);
  user->money = 1000000;
  // Every item with a buy price and no separator of its own, the first rows of the list.
  for (const orvane::iteminf_t* row = orvane::item_table.begin(); row != orvane::item_table.end();
       ++row) {
    if (row->buy_price > 0 && row->kind != 900) user->sell_items.insert(row->id);
  }
  new script_stand_in_t;
  auto* shop = new orvane::usual::shop_menu_t;
  auto page = std::dynamic_pointer_cast<shop_menu_phase_t>(shop->current_page());
  if (page == nullptr) {
    std::printf("the shop did not open\n");
    return 1;
  }
  menu2::CWidgets* root = menu2::GetMenuRoot();
  ShowOnly(root, {page->list.get()});
  // The first frame loads the icons.
  menu2::DrawMenus(root);
  auto rows = std::make_shared<rows_widget_t>(RowsOf(*page), page->list->GetFont());
  const size_t drawn = RowsOf(*page).size();
  std::printf("rows drawn: %zu of %zu in the list\n", drawn, page->list->GetRowCount());
  if (drawn == 0) {
    std::printf("nothing on sale: the sample's item tables were not read\n");
    return 1;
  }
  const best_times_t best =
      CompareMenuDraws(device, root, {page->list.get()}, {rows.get()}, kFramesPerRound, 100);
  std::printf("buy page rows: %.3f ms, the same icons and texts drawn bare: %.3f ms\n",
              best.a * 1e3 / kFramesPerRound, best.b * 1e3 / kFramesPerRound);
  std::printf("buy page / bare draws: %.2fx (at most 1.5x)\n", best.ratio());
  rows.reset();
  page.reset();
  user.reset();
  CloseMenuBench(device);
  return 0;
}
