// `orvane::usual::book_style_dialog_t`: a dialog drawn as a book: a background picture with a row of
// tabs along its top edge and one page shown at a time. Pages are keyed by group and tab; the tabs
// of a page's own group are drawn and clickable, other groups are reached through group tabs that
// the concrete book supplies. The book remembers the last tab of each group while it is open and
// keeps a state document in the player's data across openings.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/value.h"
#include "menu2/buttons.h"
#include "modes/book_tabs.h"
#include "modes/dialog.h"

namespace orvane::usual {

class bs_phase_t;
class user_t;

class book_style_dialog_t : public dialog_t {
 public:
  // Fills the members of the book's state object.
  using state_writer_t = std::function<void(j2b::value_t& state)>;

  // Placed at `position` canvas units from the letterbox's left edge and, with a background, from
  // the top at which the background stands on the letterbox's bottom edge.
  book_style_dialog_t(const char* process_name, int32_t kind, uint32_t background_image_id,
                      uint32_t font_size, screen_point_t position);
  ~book_style_dialog_t() override;

  // The book's background at its origin, and the same with image 550.
  tab_def_t make_tab_def() const;
  tab_def_t make_alt_tab_def() const;
  // The pictures of the n-th tab: image A normal, image B current, each also raised for hovering.
  tab_images_t place_tab(int32_t index, uint32_t image_a_id, uint32_t image_b_id) const;

  // Into the top phase group, or a new group when no group holds a page yet; false for an empty
  // pointer or when the pages lie under another group.
  bool open_page(const std::shared_ptr<bs_phase_t>& page);
  // One tab button for each page but a group's home page (tab 0), and the group tabs, in every
  // page's button set; the first call also activates the phases.
  void layout_tabs(const std::vector<button_t>& extra);
  // The page on display, also while a sub-dialog lies over it; empty without pages.
  std::shared_ptr<bs_phase_t> current_page() const;
  void focus_current_page();
  // Raises that page of the top phase group to its front.
  bool switch_to_page(int32_t group, int32_t tab);
  bool select_group_page(const page_key_t& key);
  // The group's remembered tab, else its smallest tab compared unsigned.
  bool select_group(int32_t group);
  // Notes the tab last shown in its group.
  void remember_tab(int32_t group, int32_t tab);

  // The "dialog" member of the player's document of the kind becomes what the writer fills in.
  void save_state(const state_writer_t& writer, int32_t document_kind);
  // The writer of single-level books: "select", the shown page's tab (0 without one).
  void write_selected_tab(j2b::value_t& state) const;
  // The writer of grouped books: "group%d_tab", the remembered tab of each of the groups (0 when
  // none), then "select_group" and "select_tab" of the shown page (0 and 0 without one).
  void write_group_selection(j2b::value_t& state, int32_t group_count) const;

  void draw_phase(drawable_phase_t& phase) override;
  // Selects the group tab of the shown page's group.
  virtual void refresh_tabs();
  // The pointer entered a button of a page's set, or left them all (null).
  virtual void on_tab_hover(buttons_t* buttons, button_t* button) {}
  virtual void refresh_pages();

  // Every page, bottom phase group first, each group from its front.
  std::vector<std::shared_ptr<bs_phase_t>> all_pages() const;
  // The live page that keys the button; null for other keys.
  bs_phase_t* page_of_key(button_t::key_t key) const;

  std::weak_ptr<user_t> player;
  float scale;
  const imageinf_t* background;
  screen_point_t origin;
  screen_point_t tab_origin;
  screen_point_t tab_pitch;
  screen_point_t tab_gap;
  screen_point_t hover_offset;
  bool first_layout_pending = true;
  std::map<int32_t, int32_t> remembered_tabs;

 private:
  tab_def_t tab_def_with(const imageinf_t* image) const;
};

}  // namespace orvane::usual
