// The slot screen shared by the save, load, import and export menus: one page of ten slot cells
// at a time, a bar of page tabs, a caption, a title, the copy, move and delete commands and, in the
// plain save and load menus, two tabs that switch between saving and loading.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "menu2/appearance.h"
#include "menu2/frame_appearance.h"
#include "menu2/input_event.h"
#include "menu2/menu2.h"
#include "menu2/shared_font.h"
#include "saveload/menu_layer.h"
#include "saveload/slot_screen_geometry.h"
#include "saveload/slot_table.h"

// Menu kinds.
inline constexpr int32_t kSlotMenuLoad = 0;
inline constexpr int32_t kSlotMenuSave = 1;
inline constexpr int32_t kSlotMenuImport = 2;
inline constexpr int32_t kSlotMenuExportSource = 3;
inline constexpr int32_t kSlotMenuExportDestination = 4;

// Cell tags.
inline constexpr int16_t kSlotTagPlain = 1;
inline constexpr int16_t kSlotTagQuick = 4;
inline constexpr int16_t kSlotTagNewest = 5;

// Text runs of a cell.
inline constexpr size_t kRunNumber = 0;
inline constexpr size_t kRunLabel = 1;
inline constexpr size_t kRunThumbnailText = 2;
inline constexpr size_t kRunDate = 3;
inline constexpr size_t kRunTag = 4;
inline constexpr size_t kRunCount = 5;

// The key-down flags: the number keys 1 to 0, the minus key and the Delete key.
inline constexpr size_t kMinusKeyFlag = 10;
inline constexpr size_t kDeleteKeyFlag = 11;
inline constexpr size_t kKeyFlagCount = 12;

inline constexpr int32_t kSlotsPerPage = 10;
inline constexpr int32_t kAutoPage = 10;

class save_load_menu_t : public toplevel_menu_t {
 public:
  struct text_run_t {
    std::string text;
    float x = 0.0f, y = 0.0f;
  };

  // The record behind one cell; the cell's item names it by its user value (see `cell_of`).
  struct slot_cell_t {
    bool has_data = false;
    bool choosable = false;
    int16_t tag = kSlotTagPlain;
    int32_t slot = -1;
    std::array<text_run_t, kRunCount> runs;
    menu2::UiImage thumbnail;
    menu2::UiImage tag_image;
    // Where the cell was drawn last (drag and drop starts from it).
    float drawn_x = 0.0f, drawn_y = 0.0f, drawn_width = 0.0f, drawn_height = 0.0f;
  };

  // The standard frame with the lines between the cells and the page tabs.
  class frame_appearance_t : public menu2::CStandardFrameAppearance {
   public:
    frame_appearance_t(const slot_screen_geometry_t& geometry, const menu2::UiImage& image,
                       uint32_t page_count, bool is_write);
    void Draw(menu2::AppearanceDrawParams& params) override;

    std::vector<menu2::ColourVertex> lines;

   private:
    menu2::UiImage image_;
  };

  // The kind's fields and the geometry are set; `build_menus` builds the rest.
  save_load_menu_t(int32_t kind, bool closable, int32_t requested_page, int32_t regular_page);
  ~save_load_menu_t() override;

  // Fonts, images and widgets, then the first page; `cursor` is the page grid cell to start on.
  void build_menus(const menu2::GridT* cursor);
  // Made while the tree hands out a mouse click, the screen's widgets drop the rest of that double
  // click (the presses of its button within the double-click time of each other).
  void refuse_rest_of_opening_double_click();

  // Selecting on the page tab bar.
  void on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) override;
  // The player chose a slot in mode 0; -1 asks to close.
  virtual void choose_slot(int32_t slot) = 0;
  // The caption of mode 0.
  virtual std::string default_caption();
  // Fills the slot's entry; true when the slot holds a save.
  virtual bool read_slot(int32_t slot, SaveSlotInfo& info) = 0;
  // Whether the cell is shown choosable in mode 0.
  virtual bool can_choose(int32_t slot, const SaveSlotInfo& info) = 0;
  // Selecting on the mode tabs; by default the cancel input goes back a step and a choice refuses.
  virtual void on_mode_tab_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell);

  // The page's grid, built on first show; the current one when the page is current or out of range.
  std::shared_ptr<menu2::CMenu2> show_page(int32_t page);
  // Finds the newest regular and automatic saves; the page of the newest regular one.
  int32_t find_newest_slots();
  // Reads the slot into the cell record and appends its item to the grid.
  void fill_slot_cell(int32_t slot, slot_cell_t& cell, menu2::CMenu2& grid, int16_t tag);
  // Shows the page with the current grid's cursor cell; the page's grid, or null.
  std::shared_ptr<menu2::CMenu2> turn_to_page(int32_t page);
  // The page `step` pages on, wrapped around the pages when asked.
  int32_t step_page(int32_t step, bool wrap) const;
  // The current page's grid, or null.
  menu2::CMenu2* current_grid() const;
  // The cell record a page grid's item stands for, or null.
  slot_cell_t* cell_of(const menu2::CMenu2Item& item);
  const slot_cell_t* cell_of(const menu2::CMenu2Item& item) const;

  // Replaces this menu by a menu of the kind on the same page and cursor cell, while that kind may
  // open; with notify a refusal is shown or heard and a switch heard. The export destination is
  // made for the export source's slot.
  bool switch_menu(int32_t new_kind, int32_t export_source, bool notify);

  // Modes, their jobs, cancelling and the per-frame keys and pointer.
  bool set_mode(int32_t slot, int32_t mode, bool reload);
  void apply_mode_to_slot(int32_t slot, int32_t return_mode);
  void cancel();
  void advance(double seconds);
  void on_command_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell);
  void on_page_hover(menu2::CMenu2& menu, const menu2::GridT& cell);
  // Drops every page grid and shows the current page again with its cursor cell; `reread` first
  // forgets the cell records and finds the newest slots again.
  void rebuild_page(bool reread);
  // The mode's caption and the command bar's marks.
  void show_mode();
  // The Delete key, once per press.
  void read_delete_key();
  // Drag and drop from the left button and the pointer.
  void track_drag();
  bool dragging() const { return dragged_slot >= 0; }

  // Drawing.
  void draw_slot_cell(const menu2::CMenu2& grid, const menu2::CMenu2Item::SDrawParam& params);
  void draw_page_tab(const menu2::CMenu2& bar, const menu2::CMenu2Item::SDrawParam& params);
  void draw_command_item(const menu2::CMenu2& bar, const menu2::CMenu2Item::SDrawParam& params);
  void draw_frame_extras(const menu2::CMenu2& frame);
  void draw_drag_ghost(const menu2::CMenu2& widget);
  // A cell at (x, y) in the draw state with the item's colour of that state (0 for the ghost).
  void paint_cell(const slot_cell_t& cell, float x, float y, int32_t state, D3DCOLOR colour,
                  bool ghost);
  // Whether the command bar item of that id is marked in the current mode.
  bool is_command_marked(int32_t command) const;

  // Input hooks: -1 consumes the input, 0 leaves it to the toolkit.
  menu2::Input_ID common_input(menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                               bool by_pointer);
  menu2::Input_ID mode_tabs_input(menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                                  bool by_pointer);
  menu2::Input_ID command_bar_input(menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                                    bool by_pointer);
  menu2::Input_ID page_tabs_input(menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                                  bool by_pointer);
  menu2::Input_ID page_grid_input(menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                                  bool by_pointer);
  // The number keys and the minus key, once per press.
  void read_number_keys();
  // Tab and Shift+Tab to the widgets given (null: nowhere); anything else as `common_input`.
  menu2::Input_ID tab_input(menu2::CMenu2& widget, menu2::Input_ID id, bool repeat, bool by_pointer,
                            menu2::CMenu2* previous, menu2::CMenu2* next);

  // The kind of menu.
  const int32_t kind;
  const bool is_write;
  const bool is_earlier_game;
  const int32_t path_key;
  // Pages.
  const float thumbnail_aspect = 16.0f / 9.0f;
  const uint32_t auto_page_count = 1;
  const uint32_t page_count;
  const int32_t columns_per_page = 2;
  const int32_t rows_per_page = 5;
  // Layout and font heights.
  slot_screen_geometry_t geometry;
  float title_x = 0.0f, title_y = 0.0f;  // the title anchor, moved by the title image and frame
  // Whether the load and save tabs stand in place of the title.
  bool has_mode_tabs = false;
  // Widgets.
  std::shared_ptr<menu2::CMenu2> frame;
  std::shared_ptr<menu2::CMenu2> mode_tabs;  // or the title label
  std::shared_ptr<menu2::CMenu2> command_bar;
  // One grid per page.
  std::vector<std::shared_ptr<menu2::CMenu2>> page_grids;
  // Every cell built so far; a deque keeps the records in place as it grows.
  std::deque<slot_cell_t> cells;
  // The newest slots, marked in the grid.
  int32_t newest_slot = -1;
  int32_t newest_auto_slot = -1;
  // The page shown and the last regular (not automatic) page shown.
  int32_t current_page = -1;
  int32_t regular_page = 0;
  // Keys held down, for once-per-press input.
  std::array<uint8_t, kKeyFlagCount> key_down{};
  // The colours of the cell's texts.
  std::array<D3DCOLOR, kRunCount> run_colours{};
  std::array<D3DCOLOR, kRunCount> run_outlines{};
  // The fonts of the cell's texts.
  std::array<SharedFont, kRunCount> run_fonts;
  // Images.
  menu2::UiImage empty_thumbnail_image;
  menu2::UiImage new_image;
  menu2::UiImage quick_image;
  menu2::UiImage title_image;
  menu2::UiImage bin_image;
  // The bin and whether the pointer is over it.
  RECT bin_rect{};
  bool pointer_over_bin = false;
  // Pointer-press tracking.
  bool wait_for_release = true;
  bool press_recorded = false;
  POINT press_point{};
  menu2::GridT pressed_cell{-1, -1};
  int32_t drag_mode = -1;
  int32_t drag_return_mode = 0;
  int32_t dragged_slot = -1;
  float drag_offset_x = 0.0f, drag_offset_y = 0.0f;
  // The mode and its caption.
  int32_t mode = 0;
  SharedFont caption_font;
  std::string caption;
  // The slots a drag, copy or exchange works on.
  int32_t source_slot = -1;
  int32_t target_slot = -1;
  int32_t pending_slot = -1;

 protected:
  // The requested page when it is one of the pages, else -1.
  int32_t requested_page_;
  // What the widgets' callbacks reach; emptied when the menu goes.
  std::shared_ptr<save_load_menu_t*> self_;
  bool empty_thumbnail_loaded_ = false;

 private:
  void load_fonts_and_colours();
  void load_images();
  // The interface picture of the name, as the layer holds it.
  menu2::UiImage picture(const char* name) const;
  void place_bin();
  void build_frame();
  void build_mode_tabs_or_title();
  void build_command_bar();
  void build_page_tabs();
  std::shared_ptr<menu2::CMenu2> build_page_grid(int32_t page);
  void paint_page_tab(int32_t page, D3DCOLOR colour);
  // The texts' places in the cell, from their measured sizes.
  void place_runs(slot_cell_t& cell) const;
  void on_cell_select(menu2::CMenu2& grid, bool decided, const menu2::GridT* cell);
  // A cell's empty thumbnail, loaded on first need.
  const menu2::UiImage& empty_thumbnail();
};

// The save and load menus' base; adds nothing.
class save_load_menu2_t : public save_load_menu_t {
 public:
  using save_load_menu_t::save_load_menu_t;
};
