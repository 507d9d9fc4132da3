// `orvane::usual::base_title_phase_t`: the title equipment page. Four part boxes show the titles in
// the four slots of one owner (a unit or a title set, reached through a proxy), a three-column list
// shows the owned titles that fit the chosen slot, and the description of the title under the
// pointer shows below it. The hosts give the anchor, picture, part-box buttons and what a change
// means.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "menu2/menu2.h"
#include "modes/title_entries.h"
#include "services/game_modes.h"

namespace orvane::usual {

class unit_t;
class user_t;

// The title page's backgrounds: over a unit's titles, and over a title set.
inline constexpr uint32_t kUnitTitleBackground = 525;
inline constexpr uint32_t kTitleSetBackground = 526;

class base_title_phase_t {
 public:
  // The owner of the four slots.
  class proxy_t {
   public:
    virtual ~proxy_t() = default;
    // The typed title id in the slot (0..3); 0 when none.
    virtual uint32_t title_in_slot(uint32_t slot) const = 0;
    // True when the owner took the title.
    virtual bool put_title(uint32_t slot, uint32_t typed_id) = 0;
  };

  // A player unit's slots; without a unit every slot is empty and every title refused.
  class title_proxy_t : public proxy_t {
   public:
    explicit title_proxy_t(std::shared_ptr<unit_t> unit) : unit(std::move(unit)) {}
    uint32_t title_in_slot(uint32_t slot) const override;
    bool put_title(uint32_t slot, uint32_t typed_id) override;

    std::shared_ptr<unit_t> unit;
  };

  // A numbered title set of the player data; the first title put into a new set makes it.
  class myset_proxy_t : public proxy_t {
   public:
    myset_proxy_t(std::shared_ptr<user_t> user, uint32_t set) : user(std::move(user)), set(set) {}
    uint32_t title_in_slot(uint32_t slot) const override;
    bool put_title(uint32_t slot, uint32_t typed_id) override;

    std::shared_ptr<user_t> user;
    uint32_t set;
  };

  struct partbox_t : virtual_t {
    uint32_t slot = 0;
    int32_t x = 0, y = 0;  // centre, pixels
    float width = 0.0f, height = 0.0f;
  };

  static constexpr int32_t kColumns = 3;

  // The proxy is moved out of its holder. The list of slot 0 opens at once.
  base_title_phase_t(std::unique_ptr<proxy_t> proxy, const user_t& user,
                     std::shared_ptr<buttons_t> partbox_buttons, uint32_t background_image_id,
                     screen_point_t anchor, float scale);
  virtual ~base_title_phase_t();
  base_title_phase_t(const base_title_phase_t&) = delete;
  base_title_phase_t& operator=(const base_title_phase_t&) = delete;

  // Runs after a title was put into a slot.
  virtual void titles_changed() = 0;

  // False for a slot above 3; the slot's own list again only gives the part boxes the focus.
  bool open_title_list(uint32_t slot);

  // The part-box buttons' decide callback, input hook and highlight-changed callback.
  void on_partbox_decided(buttons_t& buttons, bool confirm, button_t* button);
  int32_t on_partbox_input(buttons_t& buttons, int32_t input, bool repeat, bool from_mouse);
  void on_partbox_hovered(buttons_t& buttons, button_t* button);
  // The list's select handler, input hook, cursor-moved and item-draw callbacks.
  void on_title_decided(menu2::CMenu2& list, bool confirm, const menu2::GridT* cell);
  menu2::Input_ID on_list_input(menu2::CMenu2& list, menu2::Input_ID input, bool repeat,
                                bool from_mouse);
  void on_title_hovered(menu2::CMenu2& list, const menu2::GridT& cell);
  void draw_title_item(const menu2::CMenu2& list, const menu2::CMenu2Item::SDrawParam& item);

  // The background, the highlight, the part boxes with the slots' names, and the help text.
  void draw_title_page();

  // The entry a list item stands for; null for an empty item or a cell outside the list.
  const title_entry_t* entry_at(const menu2::GridT& cell) const;

  title_font_set_t fonts;
  std::array<partbox_t, 4> partboxes;
  float cell_width;
  float row_height;
  screen_point_t list_size;
  screen_point_t list_position;
  screen_point_t scrollbar_position;
  float scrollbar_length;
  RECT description_rect;
  int32_t description_height;
  SharedFont description_font;
  title_entry_t blank;
  std::vector<title_entry_t> all_entries;
  std::vector<title_entry_t> wide_entries;
  std::vector<title_entry_t> narrow_entries;
  std::unique_ptr<proxy_t> proxy;
  std::shared_ptr<buttons_t> partbox_buttons;
  std::array<title_entry_t, 4> slot_entries;
  std::shared_ptr<menu2::CMenu2> list;
  image_quad_t background;
  image_quad_t highlight;
  partbox_t* current_partbox = nullptr;
  std::string help_text;
  buttons_t::hover_callback saved_hover_callback;
  bool hover_callback_replaced = false;

 private:
  void add_partbox_buttons();
  std::shared_ptr<menu2::CMenu2> make_list();
  // The slot's entries as items, row by row; the cell of the entry with that id, else (0, 0).
  menu2::GridT fill_list(const std::vector<title_entry_t>& entries, uint32_t current);
  const title_entry_t& shown_entry(uint32_t slot) const;

  // The entries of the open list, by item value minus 1.
  std::vector<const title_entry_t*> listed_;
};

}  // namespace orvane::usual
