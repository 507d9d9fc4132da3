// `orvane::usual::status_show_t`: the character panel of the status menu's pages. For the player and
// one of the player's characters it shows the guild rank, reliability and money; the portrait,
// level, experience still needed, HP, power and critical rate with the guild's influence; the title
// line; the two equipped items with their description lines and the oracle line; the five battle
// item slots; and the grid of every battle item the player ever owned, closed by an empty entry.
// The owner sets the character and the stale marks, draws the panel once a frame and moves the
// hover and selection frames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "menu2/image_source.h"
#include "menu2/item_icons.h"
#include "menu2/shared_font.h"
#include "modes/dialog_text.h"
#include "services/game_database.h"

namespace orvane::usual {

class unit_t;
class user_t;

// The value brought to two decimals in single precision (halves to even).
float round_to_hundredths(float value);

// The quad shows the interface picture of that name, centred on the point, whole, at the scale.
void set_quad_from_file(image_quad_t& quad, const char* name, screen_point_t point, float scale);

class status_show_t {
 public:
  // Kind 0 is a battle item slot, kind 1 an entry of the owned-item grid; index -1 is none.
  struct entry_ref {
    int32_t kind = 0;
    int32_t index = -1;
    friend bool operator==(const entry_ref&, const entry_ref&) = default;
  };

  struct rect_t {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  };

  class food_t : public virtual_t {
   public:
    // An entry with the item and its count (item id 0: an empty slot, or the grid's closing
    // picture).
    food_t(entry_ref ref, const item_t& item, int32_t count, const status_show_t& panel);
    food_t(entry_ref ref, const status_show_t& panel) : food_t(ref, item_t{}, 0, panel) {}

    int32_t kind = 0;
    int32_t index = 0;
    item_t item;
    int32_t count = 0;
    screen_point_t centre;
    rect_t hit;
    std::unique_ptr<item_icon_t> icon;  // none for an empty slot
  };

  // The panel at the scale with its portrait at the origin; the owned-item grid is built here.
  status_show_t(float scale, std::shared_ptr<user_t> user, screen_point_t origin);
  status_show_t(const status_show_t&) = delete;
  status_show_t& operator=(const status_show_t&) = delete;

  // Rebuilds what is stale, then draws; the owner's buttons (or none) go over the portrait.
  void draw(buttons_t* buttons);

  screen_point_t entry_position(entry_ref ref) const;
  food_t* find_entry(entry_ref ref);
  void set_hover(entry_ref ref);
  // True only when the selection was cleared; with hide the selected entry's icon is hidden.
  bool set_selection(entry_ref ref, bool hide);
  // The five slots read again from the player data; each entry keeps its place, so that what points
  // at it (a button's key) stays valid.
  void refresh_slots();

  // The character shown (none: empty) and what became stale.
  std::shared_ptr<unit_t> unit;
  int32_t stats_level = 0;  // 1: the numbers and equipment; 2: also portrait and level
  bool titles_stale = false;
  bool slots_stale = true;

  std::array<std::unique_ptr<food_t>, 5> slots;
  std::vector<std::unique_ptr<food_t>> list;
  entry_ref empty_entry;  // the grid's closing entry
  rect_t weapon_box, decor_box, title_box;
  std::array<screen_point_t, 3> owner_points{};  // where the owner places its own pictures

  // What the panel shows, for the owner and for checks.
  std::string rank_text, reliability_text, money_text;
  std::string level_text, next_level_text, hp_text, power_text, critical_text;
  std::vector<std::string> description_lines;
  // Those of them drawn: the ones that fit above the rank, the oracle line kept last.
  std::vector<const std::string*> drawn_lines() const;
  // The texts as drawn: the numbers, title and lines, then the equipment names and first line.
  const text_entries_t& upper_texts() const { return upper_texts_; }
  const text_entries_t& name_texts() const { return name_texts_; }
  std::string weapon_name, decor_name, first_line;
  std::string title_text;
  SharedFont title_font;
  int32_t title_height = 0;  // of the title font
  image_quad_t portrait, weapon_icon, decor_icon;
  entry_ref hover_ref, selection_ref;
  image_quad_t hover_frame, selection_frame;
  food_t* selected = nullptr;

  const float scale;
  const screen_point_t origin;
  static constexpr int32_t kListColumns = 10;

 private:
  friend class food_t;
  void refresh_stats();
  void refresh_titles();
  // The text lists drawn every frame, made again after a refresh.
  void rebuild_texts();
  text_position_t layout(float x, float y) const;
  SharedFont font(float height) const;

  std::shared_ptr<user_t> user_;
  SharedFont rank_font_, reliability_font_, money_font_, level_font_, next_level_font_, hp_font_,
      power_font_, critical_font_, line_font_, name_font_, first_line_font_, title_base_font_;
  int32_t title_base_height_ = 0;
  bool oracle_line_ = false;  // the last description line is the oracle's
  text_position_t rank_at_, reliability_at_, money_at_, level_at_, next_level_at_, hp_at_,
      power_at_, critical_at_, lines_at_, weapon_name_at_, decor_name_at_, first_line_at_,
      title_at_;
  int32_t line_step_ = 0;
  int32_t title_width_limit_ = 0;
  screen_point_t slot_origin_, list_origin_, weapon_icon_at_, decor_icon_at_;
  text_entries_t upper_texts_, name_texts_;
};

}  // namespace orvane::usual
