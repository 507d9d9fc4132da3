// A frame of the status menu's status page with nothing stale (60 owned battle items, five filled
// slots), drawn through the page's phase and button widgets, against the same quads, icons and texts
// drawn from lists built beforehand: the book, its tabs, the group tabs with the badge and the
// highlight, the panel's portrait, texts, equipment icons, slot and grid icons and hover frame. Both
// up to glFinish, over the sample pack's tables and pictures. Prints both times and the ratio (at
// most 1.3x). Then the page's frame while a grid entry is dragged, its icon and mark following the
// pointer over the grid every frame, against the same frame with nothing carried (at most 1.15x).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/menu_bench.h"
#include "bench/private_home.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "menu2/ui_pointer.h"
#include "modes/button_key.h"
#include "modes/dialog_text.h"
#include "screens/slot_move_phase.h"
#include "screens/status_menu.h"

namespace {

using orvane::image_quad_t;
using orvane::item_id;
using orvane::usual::status_menu_phase_t;
using orvane::usual::status_show_t;

constexpr int kFramesPerRound = 10;
POINT g_pointer{560, 420};

// What the page shows, as quads, icons and text lists made beforehand.
class drawn_page_t : public menu2::CWidget {
 public:
  explicit drawn_page_t(status_menu_phase_t& page) : CWidget(0, 0), panel_(page.panel) {
    orvane::usual::book_style_dialog_t& book = *page.book;
    quads_.push_back(page.backdrop.quad);
    for (const auto& shown : book.all_pages()) {
      if (shown->group != 0 || shown->tab == 0) continue;
      quads_.push_back(shown->tab_images.slots[orvane::usual::tab_images_t::normal].quad);
    }
    auto& menu = static_cast<orvane::usual::status_menu_t&>(book);
    quads_.push_back(menu.group_highlights[0]);
    for (orvane::button_t& button : *page.buttons) {
      if (orvane::usual::key_as<orvane::usual::bs_phase_t::group_data_t>(button.key) != nullptr)
        quads_.push_back(button.current_image());
    }
    quads_.push_back(panel_.portrait);
    quads_.push_back(panel_.weapon_icon);
    quads_.push_back(panel_.decor_icon);
    quads_.push_back(panel_.hover_frame);
    upper_ = panel_.upper_texts();
    names_ = panel_.name_texts();
  }
  ~drawn_page_t() override { LeaveTree(); }
  void Draw() override {
    for (image_quad_t& quad : quads_) quad.draw(false);
    orvane::usual::draw_text_entries(upper_);
    orvane::usual::draw_text_entries(names_);
    for (const auto& slot : panel_.slots)
      if (slot->icon) slot->icon->draw();
    for (const auto& entry : panel_.list)
      if (entry->icon) entry->icon->draw();
  }
  uint32_t Input(const menu2::SInputEvent&, uint32_t flags) override { return flags; }

 private:
  status_show_t& panel_;
  std::vector<image_quad_t> quads_;
  orvane::usual::text_entries_t upper_, names_;
};

}  // namespace

int main() {
  const private_home_t home("status_page_bench");
  GlDevice* device = OpenMenuBench(CORVALIS_SAMPLE_PACK);
  if (device == nullptr) return 1;
  auto user = std::make_shared<orvane::usual::user_t>();
  orvane::usual::users().push_back(user);
  orvane::usual::add_player_unit(*user, 10);
  orvane::usual::add_player_unit(*user, 20);
  // Four battle items at plus levels 0 to 14: 60 entries of the grid.
  for (int id = 40; id <= 43; ++id) {
    for (int plus = 0; plus < 15; ++plus) {
      auto& stock =
          user->stock_for_write(item_id{static_cast<int16_t>(id), 0, static_cast<int8_t>(plus)});
      stock.count = stock.total = 3;
      stock.had = true;
    }
  }
  for (uint32_t slot = 0; slot < 5; ++slot)
    user->set_item_slot(slot,
                        item_id{static_cast<int16_t>(40 + slot % 4), 0, static_cast<int8_t>(slot)});
  new script_stand_in_t;
  auto* menu = new orvane::usual::status_menu_t(10);
  std::shared_ptr<status_menu_phase_t> page;
  for (const auto& shown : menu->all_pages())
    if (auto status = std::dynamic_pointer_cast<status_menu_phase_t>(shown)) page = status;
  if (page == nullptr) {
    std::printf("the status menu did not open\n");
    return 1;
  }
  menu2::CWidgets* root = menu2::GetMenuRoot();
  ShowOnly(root, {page->widget.get(), page->buttons.get()});
  // The first frame refreshes what is stale and loads the pictures; the hover rests on slot 0.
  page->panel.set_hover({0, 0});
  menu2::DrawMenus(root);
  auto drawn = std::make_shared<drawn_page_t>(*page);
  std::printf(
      "grid entries: %zu, filled slots: %d\n", page->panel.list.size() - 1,
      static_cast<int>(std::count_if(page->panel.slots.begin(), page->panel.slots.end(),
                                     [](const auto& slot) { return slot->icon != nullptr; })));
  if (page->panel.list.size() < 2) {
    std::printf("the grid holds no item to drag: the sample's item tables were not read\n");
    return 1;
  }
  const best_times_t best = CompareMenuDraws(
      device, root, {page->widget.get(), page->buttons.get()}, {drawn.get()}, kFramesPerRound, 100);
  std::printf("status page: %.3f ms, the same quads, icons and texts drawn bare: %.3f ms\n",
              best.a * 1e3 / kFramesPerRound, best.b * 1e3 / kFramesPerRound);
  std::printf("status page / bare draws: %.2fx (at most 1.3x)\n", best.ratio());

  // A drag: the pointer wanders over the grid, the carried icon and its mark follow it.
  UiPointer.position = [](POINT* out) { return *out = g_pointer, true; };
  drawn->shown = 0;
  page->widget->shown = page->buttons->shown = 1;
  std::shared_ptr<status_menu_phase_t::sub_phase_t> drag =
      orvane::usual::make_move_phase(*page, *page->panel.list[1], true);
  const auto frames = [&](bool dragging) {
    page->sub_phase = dragging ? drag : nullptr;
    for (int frame = 0; frame < kFramesPerRound; ++frame) {
      g_pointer.x = 560 + frame % 5 * 7;
      if (dragging) drag->update(1.0 / 60);
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
      menu2::DrawMenus(root);
      menu2::StepMenuFrameCounter(root);
    }
    FinishBenchDrawing();
    return 0;
  };
  const best_times_t dragged =
      BestTimes([&] { return frames(true); }, [&] { return frames(false); }, 300);
  std::printf("status page while dragging: %.3f ms, the steady page: %.3f ms\n",
              dragged.a * 1e3 / kFramesPerRound, dragged.b * 1e3 / kFramesPerRound);
  std::printf("dragging / steady: %.2fx (at most 1.15x)\n", dragged.ratio());
  // The carried icon and marks hold their textures: they go before the device does.
  page->sub_phase.reset();
  drag.reset();
  drawn.reset();
  page.reset();
  user.reset();
  CloseMenuBench(device);
  return 0;
}
