// `orvane::usual::item_selector_phase_l1_t`: a book page showing one tab list as a scrolling list
// with a column of assortment buttons (order, fixture flags, kind, equipment, style), separator
// rows, a remembered cursor and the item detail panel of the row under the cursor. The pages of
// the shop, synthesis and status screens derive from it and decide what a chosen row does.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/value.h"
#include "modes/dialog.h"
#include "modes/dialog_text.h"
#include "modes/menu_selector_phase.h"
#include "screens/item_rows.h"
#include "screens/item_selector.h"
#include "screens/show_item_detail.h"

namespace orvane::usual {

// What a list page is made from beside the book's page description.
struct item_page_desc_t {
  const std::vector<int32_t>* assortments = nullptr;  // 0 leaves a gap between buttons
  const std::deque<itemdat_t>* entries = nullptr;     // the page's tab list
  float extra_width = 0.0f;
};

class item_selector_phase_l1_t : public menu_selector_phase_t {
 public:
  struct assortdat_t : virtual_t {
    assortdat_t(int32_t id, int32_t text) : id(id), text(text) {}
    int32_t id;
    int32_t text;  // the help text's number: id + 98
  };

  item_selector_phase_l1_t(book_style_dialog_t* book, const item_page_desc_t& contents,
                           const page_desc_t& desc, menu2::CMenu2::ItemDraw item_draw);
  ~item_selector_phase_l1_t() override;

  bool add_assortment(int32_t id);
  bool has_assortment(int32_t id) const;
  bool assortment_on(int32_t id) const;
  bool select_assortment(int32_t id, bool rebuild);
  // The assortment id of the button's key, and whether it was one.
  std::pair<int32_t, bool> assortment_of_button(const button_t* button) const;
  void rebuild(bool keep_margin);

  void on_click(bool confirmed, button_t* button) override;
  void refresh() override;
  void on_select(menu2::CMenu2& menu, bool confirmed, const menu2::GridT* cell) override;
  void on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell) override;
  // The end of the rows that receive separators; a page may reorder the rows first.
  virtual size_t separator_end(std::vector<item_row_t>& rows, size_t begin, size_t end) {
    return end;
  }
  virtual void show_item(const item_t& item, const itemdat_t& entry);
  virtual bool decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                           const menu2::GridT& cell) = 0;
  virtual bool decide_disabled_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                                    const menu2::GridT& cell);
  void draw() override;

  // The entry of a row (null for a row without one).
  const itemdat_t* entry_of(const menu2::CMenu2Item& row) const;
  // A list row for the entry; a row a derived page adds to the list joins the page's rows at the
  // next rebuild. The entry must live as long as the page.
  menu2::CMenu2Item make_item_row(const itemdat_t* entry);

  screen_point_t first_button_position;
  screen_point_t button_step;
  screen_point_t gap_step;
  std::deque<itemdat_t> entries;
  std::deque<assortdat_t> assortment_keys;
  std::vector<item_row_t> all_rows;  // every row ever shown, by address, each once
  screen_point_t next_button_position;
  text_entries_t extra_texts;
  std::vector<image_quad_t> extra_images;
  show_item_detail_t detail;

 private:
  void merge_shown_rows();
  int32_t key_of(const itemdat_t* entry);
  assortment_choices_t current_choices() const;
  button_t* assortment_button(int32_t id);
  const button_t* assortment_button(int32_t id) const;
  int32_t place_cursor(const itemdat_t* noted, int32_t index, int32_t lowest);

  separator_rows_t separators_;
  std::vector<const itemdat_t*> keyed_;  // row value - 1
  std::map<const itemdat_t*, int32_t> keys_;
};

// Cursor memory of a page in the current player's screen document of the dialog's kind.
void write_list_state(j2b::value_t& state, menu2::CMenu2& menu,
                      const item_selector_phase_l1_t& page);
void write_order(const item_selector_phase_l1_t& page, j2b::value_t& state);
void store_list_state(item_selector_phase_l1_t& page, int32_t kind, const std::string& key);
void restore_list_state(const j2b::value_t* state, item_selector_phase_l1_t& page);
void restore_order(const j2b::value_t* state, item_selector_phase_l1_t& page);

template <typename... Arguments>
void save_list_state(item_selector_phase_l1_t& page, const char* format, Arguments... arguments) {
  char key[256];
  std::snprintf(key, sizeof key, format, arguments...);
  if (page.owner != nullptr) store_list_state(page, page.owner->kind, key);
}

}  // namespace orvane::usual
