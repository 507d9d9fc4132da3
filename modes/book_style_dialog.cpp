// The book's placement, its pages and their switching, and its saved state.
#include "modes/book_style_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/player/user.h"
#include "modes/book_phase.h"
#include "modes/button_key.h"
#include "services/save_menus.h"

namespace orvane::usual {
namespace {

// Fixes the book's scale and positions once, at construction, and then moves between its pages by
// raising phases in the dialog's groups. Which page is shown is not stored: current_page reads it
// from the order of the groups each time, so a successful raise is all a switch needs. The
// selecting methods raise the page first, then note its tab in remembered_tabs, then refresh the
// tab buttons. The state writers read that same map and the shown page, and save_state puts their
// result into the player's document.
constexpr uint32_t kAltBackdropImage = 550;

// The y at which a book stands on the letterbox's bottom edge; a book without a background, or
// whose background gives no height, stands against the letterbox's top edge.
float top_reference(const imageinf_t* background, float scale) {
  // This value already is in screen pixels, so callers add it to a scaled position without scaling
  // it again.
  const float top = static_cast<float>(LetterboxRect.top);
  if (background == nullptr) return top;
  const float height = background->bottom - background->top;
  // A height that is not finite would otherwise pass into the origin and from there into each tab
  // position.
  if (!std::isfinite(height)) return top;
  // With a letterbox bottom of 1060, a height of 700 and a scale of 1.5, the top is 1060 - 1050 =
  // 10.
  return RoundHalfEvenF(static_cast<float>(LetterboxRect.bottom) - height * scale);
}

}  // namespace

book_style_dialog_t::book_style_dialog_t(const char* process_name, int32_t kind,
                                         uint32_t background_image_id, uint32_t font_size,
                                         screen_point_t position)
    : dialog_t(kind, process_name, font_size),
      player(current_user()),
      scale(static_cast<float>(CanvasScale)),
      background(find_imageinf(background_image_id)) {
  const float y0 = top_reference(background, scale);
  // Only the position is in canvas units; the letterbox edge and y0 are added after scaling.
  origin = {RoundHalfEvenF(position.x * scale + static_cast<float>(LetterboxRect.left)),
            RoundHalfEvenF(position.y * scale + y0)};
  // At a scale of 1.5 the first tab stands 150 right of the origin, the tabs are 172.5 apart, the
  // gap is 60 and a hovered tab rises by 15.
  tab_origin = {origin.x + 100.0f * scale, origin.y + 0.0f * scale};
  tab_pitch = {115.0f * scale, 0.0f};
  tab_gap = {40.0f * scale, 0.0f};
  hover_offset = {0.0f, -10.0f * scale};
  // The hall draws no page that would take a save picture: a book opened over it (the status, the
  // shop, the synthesis, the quest board) takes the room as the player left it, so that a save made
  // from it does not show the room as it stood at an earlier capture.
  SaveMenusServices().TakeOwnHallThumbnail();
}

book_style_dialog_t::~book_style_dialog_t() { remembered_tabs.clear(); }

tab_def_t book_style_dialog_t::tab_def_with(const imageinf_t* image) const {
  tab_def_t def;
  def.scale = scale;
  def.image = image;
  def.x = origin.x;
  def.y = origin.y;
  def.quad = image_quad_t(image, origin, scale);
  return def;
}

tab_def_t book_style_dialog_t::make_tab_def() const { return tab_def_with(background); }

tab_def_t book_style_dialog_t::make_alt_tab_def() const {
  return tab_def_with(find_imageinf(kAltBackdropImage));
}

tab_images_t book_style_dialog_t::place_tab(int32_t index, uint32_t image_a_id,
                                            uint32_t image_b_id) const {
  const auto n = static_cast<float>(index);
  // Tabs 0, 1 and 2 stand together; the fourth and later ones stand a gap further on.
  const float gap = index >= 3 ? 1.0f : 0.0f;
  // With a scale of 1 and the origin at x 0, tab 2 stands at 100 + 230 = 330 and tab 3 at 100 +
  // 345 + 40 = 485.
  const screen_point_t position{tab_origin.x + n * tab_pitch.x + gap * tab_gap.x,
                                tab_origin.y + n * tab_pitch.y + gap * tab_gap.y};
  screen_point_t raised{position.x + hover_offset.x, position.y + hover_offset.y};
  if (std::isnan(raised.x)) raised = position;

  const imageinf_t* image_a = find_imageinf(image_a_id);
  const imageinf_t* image_b = find_imageinf(image_b_id);
  // When only one of the two images is found, it serves for both states; when neither is, the
  // slots keep null images with their positions.
  if (image_a == nullptr) image_a = image_b;
  if (image_b == nullptr) image_b = image_a;

  tab_images_t images;
  images.scale = scale;
  const auto place = [&](tab_images_t::slot_t slot, const imageinf_t* image, screen_point_t at) {
    images.slots[slot] = {image, at.x, at.y, image_quad_t(image, at, scale)};
  };
  place(tab_images_t::normal, image_a, position);
  place(tab_images_t::normal_hovered, image_a, raised);
  place(tab_images_t::current, image_b, position);
  place(tab_images_t::current_hovered, image_b, raised);
  return images;
}

// The order matters to current_page, which takes the first element. The list shares ownership, so
// the pages stay alive while a caller walks it.
std::vector<std::shared_ptr<bs_phase_t>> book_style_dialog_t::all_pages() const {
  std::vector<std::shared_ptr<bs_phase_t>> pages;
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    for (const std::shared_ptr<phase_t>& phase : *group) {
      if (auto page = std::dynamic_pointer_cast<bs_phase_t>(phase)) pages.push_back(page);
    }
  }
  return pages;
}

// Compares the key with the keys of live pages instead of casting it to a pointer, so a small
// number or the key of a page that is gone is never dereferenced.
bs_phase_t* book_style_dialog_t::page_of_key(button_t::key_t key) const {
  for (const auto& group : groups) {
    for (const std::shared_ptr<phase_t>& phase : group) {
      auto* page = dynamic_cast<bs_phase_t*>(phase.get());
      if (page != nullptr && button_key(*page) == key) return page;
    }
  }
  return nullptr;
}

bool book_style_dialog_t::open_page(const std::shared_ptr<bs_phase_t>& page) {
  if (!page) return false;
  const auto holds_page = [](const phase_group_t& group) {
    return std::any_of(group.begin(), group.end(), [](const std::shared_ptr<phase_t>& phase) {
      return dynamic_cast<const bs_phase_t*>(phase.get()) != nullptr;
    });
  };
  // Finds the group nearest the top that holds a page. If another group lies over it, the search
  // ends past the first group and the page is refused.
  const auto found = std::find_if(groups.begin(), groups.end(), holds_page);
  if (found == groups.end()) {
    push_group(page);
    return true;
  }
  if (found != groups.begin()) return false;
  push_phase(page);
  return true;
}

std::shared_ptr<bs_phase_t> book_style_dialog_t::current_page() const {
  // The list starts with the bottom group, so a group lying on top does not change the answer,
  // even if it holds pages of its own.
  const std::vector<std::shared_ptr<bs_phase_t>> pages = all_pages();
  return pages.empty() ? nullptr : pages.front();
}

void book_style_dialog_t::focus_current_page() {
  if (const std::shared_ptr<bs_phase_t> page = current_page()) page->focus();
}

// Looks in the front group alone, so a page covered by another group is not found and the result
// is false. The loop ends with the raise, which reorders the group being walked.
bool book_style_dialog_t::switch_to_page(int32_t group, int32_t tab) {
  if (groups.empty()) return false;
  for (const std::shared_ptr<phase_t>& phase : groups.front()) {
    auto* page = dynamic_cast<bs_phase_t*>(phase.get());
    if (page != nullptr && page->group == group && page->tab == tab) return raise_phase(phase);
  }
  return false;
}

void book_style_dialog_t::remember_tab(int32_t group, int32_t tab) { remembered_tabs[group] = tab; }

bool book_style_dialog_t::select_group_page(const page_key_t& key) {
  // A failed switch leaves the remembered tab and the buttons as they were. The refresh comes last
  // because it reads the shown page.
  if (!switch_to_page(key.group, key.tab)) return false;
  remember_tab(key.group, key.tab);
  refresh_tabs();
  return true;
}

bool book_style_dialog_t::select_group(int32_t group) {
  int32_t tab = 0;
  // A remembered tab is taken as it is, with no search for another one if its page cannot be
  // raised.
  if (const auto remembered = remembered_tabs.find(group); remembered != remembered_tabs.end()) {
    tab = remembered->second;
  } else {
    bool found = false;
    for (const std::shared_ptr<bs_phase_t>& page : all_pages()) {
      if (page->group != group) continue;
      // The found flag lets the first page of the group replace the starting 0, which would
      // otherwise beat every other tab. Compared unsigned, -1 counts as 4294967295, so of the tabs
      // -1 and 3 the choice is 3.
      if (!found || static_cast<uint32_t>(page->tab) < static_cast<uint32_t>(tab)) tab = page->tab;
      found = true;
    }
    if (!found) return false;
  }
  if (!switch_to_page(group, tab)) return false;
  remember_tab(group, tab);
  refresh_tabs();
  return true;
}

void book_style_dialog_t::refresh_pages() {
  for (const std::shared_ptr<bs_phase_t>& page : all_pages()) page->refresh();
}

void book_style_dialog_t::save_state(const state_writer_t& writer, int32_t document_kind) {
  const std::shared_ptr<user_t> user = player.lock();
  // The player is held weakly and may be gone; the kind indexes an array and must lie from 0 to
  // MENUTYPE_Max - 1.
  if (!user || document_kind < 0 || document_kind >= MENUTYPE_Max) return;
  j2b::value_t state;
  state.reset_type(j2b::type_object);
  // Without a writer the state stays an empty object and is still stored.
  if (writer) writer(state);
  // Taken by reference, so a document made below lands in the player's own array.
  std::shared_ptr<j2b::value_t>& document = user->dialog_documents[document_kind];
  // A document that is no object could hold no member: a new one takes its place.
  if (!document || document->get_object() == nullptr) {
    document = std::make_shared<j2b::value_t>();
    document->reset_type(j2b::type_object);
  }
  // Only this member is set; a document that already was an object keeps its others.
  document->set_member("dialog", state);
}

void book_style_dialog_t::write_selected_tab(j2b::value_t& state) const {
  const std::shared_ptr<bs_phase_t> page = current_page();
  j2b::value_t selected;
  selected.set_int(page ? page->tab : 0);
  state.set_member("select", selected);
}

void book_style_dialog_t::write_group_selection(j2b::value_t& state, int32_t group_count) const {
  const auto put = [&](const char* name, int32_t value) {
    j2b::value_t member;
    member.set_int(value);
    state.set_member(name, member);
  };
  for (int32_t group = 0; group < group_count; ++group) {
    const auto remembered = remembered_tabs.find(group);
    char name[32];
    // Group 3 with remembered tab 2 gives "group3_tab" = 2. The longest name, with an
    // eleven-character number, takes 21 bytes with its terminator.
    std::snprintf(name, sizeof name, "group%d_tab", group);
    put(name, remembered != remembered_tabs.end() ? remembered->second : 0);
  }
  const std::shared_ptr<bs_phase_t> page = current_page();
  put("select_group", page ? page->group : 0);
  put("select_tab", page ? page->tab : 0);
}

}  // namespace orvane::usual
