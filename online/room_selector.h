// `orvane::usual::room_selector_t`: the online room browser, a dialog whose one page shows the rooms
// other players shared, 16 to a page in a 4 x 4 grid, in one of six orders, with thumbnails,
// favourite marks and a help balloon per room. Picking a room ends the dialog with its id. Lists,
// thumbnails and favourite changes come from the page's worker threads, so the screen never waits.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "menu2/menu2.h"
#include "menu2/shared_font.h"
#include "modes/dialog.h"
#include "modes/phase.h"
#include "online/room_workers.h"

namespace orvane::usual {

class room_selector_t;

class room_selector_phase_t : public buttonable_phase_t {
 public:
  using item_t = online::room_item_t;
  using sheet_t = online::room_sheet_t;
  using set_favorite_t = online::set_favorite_t;
  using worker_t = online::worker_t;

  static constexpr int32_t kColumns = 4;
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kWindow = 5;  // sheets for the pages page - 2 to page + 2

  // What the grid shows in one cell: a room (with its thumbnail quad) or a placeholder.
  struct cell_view_t {
    std::shared_ptr<item_t> item;
    image_quad_t thumbnail;
    float nickname_width = 0.0f;
  };

  // With `restore` the saved page is shown again; the saved order always is.
  room_selector_phase_t(room_selector_t* selector, bool restore);
  ~room_selector_phase_t() override;

  void end(int32_t value) override;
  void tick(double step) override;
  void draw() override;

  // Shows page p (a negative one is 0).
  void show_page(int32_t p);
  // -1 keeps the order; any other mode outside 0 to 5 is 0.
  void change_sort(int32_t mode);
  // Inverts the room's mark, changes its count and queues the change; false for a cell without a
  // room.
  bool toggle_favorite(int32_t cell_index);
  // The grid cell of room i of a page (columns of two, left half first).
  static menu2::GridT cell_of(int32_t index);
  // The room index shown at a grid cell, -1 for none.
  int32_t index_at(menu2::GridT cell) const;
  // The seven balloon lines of a cell with a room.
  std::vector<std::string> balloon_lines(int32_t index) const;
  // "page/count", empty with a single page.
  const std::string& page_label();
  // Applies finished sheets and thumbnails (the per-frame hand-over).
  void hand_over();

  room_selector_t* const selector;
  const std::function<void(int32_t)> picked;  // the picked room's id
  const float scale;
  int32_t sort_mode = 0;
  int32_t page = 0;
  int32_t page_count = 1;
  std::array<std::shared_ptr<sheet_t>, kWindow> sheets;
  std::array<cell_view_t, kRows * kColumns> cells;
  bool grid_filled = false;  // the cells show the page's rooms rather than placeholders
  std::shared_ptr<menu2::CMenu2> grid;
  std::shared_ptr<menu2::CMenu2> sort_menu;
  bool sort_open = false;
  std::shared_ptr<buttons_t> favorite_buttons;
  std::deque<std::shared_ptr<set_favorite_t>> pending_favorites;
  std::string label;
  bool label_valid = false;
  double now = 0.0;
  double close_guard = 0.0;
  std::array<double, 2> arrow_time{};  // seconds each arrow has been highlighted
  std::array<float, 2> arrow_offset{};
  image_quad_t frame;
  float frame_x = 0.0f, frame_y = 0.0f;
  menu2::MenuPoint grid_position;
  float cell_width = 0.0f, cell_height = 0.0f;
  float box_width = 0.0f, box_height = 0.0f;
  SharedFont cell_font, label_font;
  std::unique_ptr<online::RoomWorkers> workers;
  bool built = false;

 private:
  void build_grid();
  void build_sort_menu(bool open);
  void build_buttons();
  void fill_grid();
  void show_placeholders();
  void place_favorite_buttons();
  void update_arrows();
  void move_page(int32_t to, bool with_sound, int32_t cursor_column);
  void save_state();
  void restore_state(bool restore);
  void on_grid_select(bool decide, const menu2::GridT* cell);
  menu2::Input_ID on_grid_input(menu2::Input_ID input);
  menu2::Input_ID on_sort_input(menu2::Input_ID input);
  // Keys on the page's buttons (the move arrows and the favourite marks).
  int32_t on_page_input(int32_t input);
  void on_sort_select(bool decide, const menu2::GridT* cell);
  void draw_cell(const menu2::CMenu2Item::SDrawParam& item);
  uint32_t show_balloon(const menu2::CMenu2Item::SBalloonParam& params);
  void set_thumbnail(cell_view_t& view);
};

class room_selector_t : public dialog_t {
 public:
  explicit room_selector_t(bool restore);
  // 0 plays "se002"; any other value plays nothing.
  void play_close_sound(int32_t value) override;
};

}  // namespace orvane::usual
