// The item list page.
#include "screens/item_selector_phase_l1.h"

#include <algorithm>
#include <functional>

#include "core/utilities.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/balloon_factories.h"
#include "modes/book_style_dialog.h"
#include "modes/button_key.h"
#include "modes/interface_sound.h"
#include "screens/saved_state_numbers.h"

namespace orvane::usual {
namespace {

// Keeps one page's item list in step with its assortment buttons. The constructor copies the
// entries and collects their addresses in all_rows; rebuild filters and sorts a copy of that set,
// adds headings and refills the list, then puts the cursor back on the same item. List rows carry
// a number instead of a pointer: key_of hands it out and entry_of turns it back into the entry.
// Cursor moves go through on_cursor_moved to show_item and the detail panel, confirmed rows
// through on_select to the page's decide functions. The free functions at the end save order,
// scroll and selected item in the player's dialog document and bring them back.
constexpr uint32_t kSeparatorFlags = 0x1a;  // separator 0x10, skipped 8, no cursor 2
constexpr uint32_t kSeparatorFlag = 0x10;
constexpr D3DCOLOR kEnabledColour = 0xff734d44, kDisabledColour = 0xff606060;
constexpr D3DCOLOR kSeparatorColour = 0xff4040ff;
constexpr int32_t kNoEntryKey = 65535;

// The first number alone depends on the page: an extra_width of 20 turns 301 into 321.
list_layout_t item_list_layout(float extra_width) {
  return {301.0f + extra_width, 15, 0.0f, 27.0f, 15, 739.0f, 81.0f, 360.0f};
}

// Turns a place in the book's own layout units into a rounded screen position. With origin.x 100
// and scale 1.5, a = 766 gives 100 + 1149 = 1249.
screen_point_t layout_point(const book_style_dialog_t& book, float a, float b) {
  return {RoundHalfEvenF(book.origin.x + book.scale * a),
          RoundHalfEvenF(book.origin.y + book.scale * b)};
}

// A distance, so the book's origin is left out. The x part is 0, which makes the button column run
// straight down; at scale 1.25 a step of 32 becomes 40.
screen_point_t layout_step(const book_style_dialog_t& book, float b) {
  return {0.0f, RoundHalfEvenF(book.scale * b)};
}

// Stands in for the stock of an item the player does not hold. It is static because show_item
// takes its address and hands it on.
const ITEMSTOCK& no_stock() {
  static const ITEMSTOCK stock{};
  return stock;
}

}  // namespace

// next_button_position copies first_button_position, which works because the header declares
// first_button_position earlier: members are initialised in declaration order, not in the order
// written here.
item_selector_phase_l1_t::item_selector_phase_l1_t(book_style_dialog_t* book,
                                                   const item_page_desc_t& contents,
                                                   const page_desc_t& desc,
                                                   menu2::CMenu2::ItemDraw item_draw)
    : menu_selector_phase_t(book, item_list_layout(contents.extra_width), desc,
                            std::move(item_draw)),
      first_button_position(layout_point(*book, 766, 106)),
      button_step(layout_step(*book, 32)),
      gap_step(layout_step(*book, 6)),
      next_button_position(first_button_position),
      detail(book->scale, layout_point(*book, 219, 193).x, layout_point(*book, 219, 193).y) {
  if (contents.entries != nullptr) {
    // The page works on its own copies, whose addresses go into all_rows and keyed_. Removing an
    // element from entries later would leave dangling pointers in both.
    for (const itemdat_t& entry : *contents.entries)
      if (!id_of(entry.item).is_none() && entry.item.info != nullptr) entries.push_back(entry);
  }
  // Per group the default id when the page has it, else its first one.
  int32_t initial[5] = {0, 0, 0, 0, 0};
  if (contents.assortments != nullptr) {
    for (const int32_t id : *contents.assortments) {
      // A gap adds to the step already taken after the last button: at scale 1 the next button
      // stands 32 + 6 = 38 below it.
      if (id == 0) {
        next_button_position.x += gap_step.x;
        next_button_position.y += gap_step.y;
        continue;
      }
      add_assortment(id);
      const int32_t group = assortment_group(id);
      if (group < 0) continue;
      // The first id of a group is taken, and a later one replaces it only when it is the group's
      // default. With ids 12 and 13 in one group and 13 as its default, 12 is chosen first and
      // then gives way to 13.
      int32_t& chosen = initial[group];
      if (chosen == 0 || id == kAssortmentDefaults[group]) chosen = id;
    }
  }
  // Passing false leaves the list alone, so the starting buttons of all groups are set before the
  // one rebuild below reads them.
  for (const int32_t id : initial)
    if (id != 0) select_assortment(id, false);
  for (const itemdat_t& entry : entries) all_rows.push_back(&entry);
  // merge_shown_rows does a binary search in this order, so both must use std::less, which orders
  // unrelated addresses consistently where a plain < need not.
  std::sort(all_rows.begin(), all_rows.end(), std::less<item_row_t>());
  // During construction a virtual call stays in this class, so a derived page's separator_end
  // takes no part in this first build.
  rebuild(true);
  if (!list->RowsEmpty()) {
    // rebuild has already taken the skipped flag off a heading in row 0, so the separator bit is
    // tested instead. The cursor then starts on the item below the heading.
    list->SetCursorRow((list->RowAt(0).flags & kSeparatorFlag) != 0 ? 1 : 0);
    list->SetScroll(0.0f, 0.0f);
  }
  if (widget && active) menu2::GetMenuRoot()->BringToFront(widget.get());
}

item_selector_phase_l1_t::~item_selector_phase_l1_t() {
  // The list belongs to the base class and outlives this class's members. Emptying it here leaves
  // no row whose number refers to keyed_ after that is gone.
  detail.clear();
  if (list) list->ClearRows();
}

// Refuses ids outside 1 to 31 and ids that already have a button, so an id names at most one
// button and a lookup by id is unambiguous.
bool item_selector_phase_l1_t::add_assortment(int32_t id) {
  if (id < 1 || id > 31 || has_assortment(id)) return false;
  const assortdat_t& key = assortment_keys.emplace_back(id, id + 98);
  const uint32_t image = static_cast<uint32_t>(id);
  // The pictures are found by adding to the id: id 5 uses 5, 45, 85 and 125, the last for three
  // states. As ids end at 31, these blocks of 40 do not overlap.
  buttons->buttons.push_back(button_t::from_images(
      button_key(key), make_text_balloon(btl_text(static_cast<uint32_t>(key.text), "")),
      next_button_position,
      {image, image + 40, image + 80, image + 120, image + 120, image + 120}));
  // The position stays in the object after construction, so a button added later continues the
  // column below the last one.
  next_button_position.x += button_step.x;
  next_button_position.y += button_step.y;
  return true;
}

// Buttons with another kind of key are passed over. The pointer refers into the button container,
// so don't keep it while buttons are added or removed.
button_t* item_selector_phase_l1_t::assortment_button(int32_t id) {
  for (button_t& button : buttons->buttons) {
    const auto [found_id, found] = assortment_of_button(&button);
    if (found && found_id == id) return &button;
  }
  return nullptr;
}

const button_t* item_selector_phase_l1_t::assortment_button(int32_t id) const {
  return const_cast<item_selector_phase_l1_t*>(this)->assortment_button(id);
}

bool item_selector_phase_l1_t::has_assortment(int32_t id) const {
  return id >= 1 && id <= 31 && assortment_button(id) != nullptr;
}

// Also false for a button the page does not have; a page without button 2 is therefore not sorted
// by name.
bool item_selector_phase_l1_t::assortment_on(int32_t id) const {
  if (id >= 32) return false;
  const button_t* button = assortment_button(id);
  return button != nullptr && button->selected != 0;
}

std::pair<int32_t, bool> item_selector_phase_l1_t::assortment_of_button(
    const button_t* button) const {
  const auto* key = button != nullptr ? key_as<assortdat_t>(button->key) : nullptr;
  return key != nullptr ? std::pair{key->id, true} : std::pair{0, false};
}

// The on button of the equipment and style groups switches its group off; of the others, it
// changes nothing.
bool item_selector_phase_l1_t::select_assortment(int32_t id, bool rebuild_now) {
  if (id > 31) return false;
  button_t* pressed = assortment_button(id);
  if (pressed == nullptr) return false;
  const int32_t group = assortment_group(id);
  // Returning here also saves the rebuild, as nothing would change. Groups 3 and 4 go on, because
  // pressing their active button means switching it off.
  if (pressed->selected != 0 && group < 3) return false;
  // Must be read before the loop, which clears the pressed button too. Read afterwards it would
  // always be true, and groups 3 and 4 could not be switched off.
  const bool switch_on = pressed->selected == 0;
  // Clearing the whole group first keeps at most one of its buttons on, which current_choices
  // relies on: it has room for one id per group.
  for (button_t& button : buttons->buttons) {
    const auto [other, found] = assortment_of_button(&button);
    if (found && assortment_group(other) == group) button.selected = 0;
  }
  pressed->selected = switch_on ? 1 : 0;
  if (rebuild_now) rebuild(true);
  return true;
}

assortment_choices_t item_selector_phase_l1_t::current_choices() const {
  assortment_choices_t choices;
  choices.name_order = assortment_on(2);
  // Indexed by group number. Group 0, the order, has no slot because it is read as name_order
  // above, hence the test for group > 0 below. A group with no button on keeps the default of its
  // field.
  int32_t* chosen[5] = {nullptr, &choices.fixture_flags, &choices.kind, &choices.equipment,
                        &choices.style};
  for (const assortdat_t& key : assortment_keys) {
    const int32_t group = assortment_group(key.id);
    if (group > 0 && assortment_on(key.id)) *chosen[group] = key.id;
  }
  return choices;
}

int32_t item_selector_phase_l1_t::key_of(const itemdat_t* entry) {
  if (entry == nullptr) return 0;
  // Numbers start at 1 because 0 means a row without entry: the first entry gets 1 and sits at
  // keyed_[0]. An entry seen before keeps its number over rebuilds, and nothing is removed from
  // keyed_.
  const auto [at, added] = keys_.try_emplace(entry, static_cast<int32_t>(keyed_.size() + 1));
  if (added) keyed_.push_back(entry);
  return at->second;
}

const itemdat_t* item_selector_phase_l1_t::entry_of(const menu2::CMenu2Item& row) const {
  const int32_t key = row.value;
  // The lower bound is tested before the cast to size_t, so a negative value is rejected and not
  // turned into a huge index.
  return key >= 1 && static_cast<size_t>(key) <= keyed_.size() ? keyed_[key - 1] : nullptr;
}

// A separator row gets its label and the separator flags, an item row its name in the enabled or
// disabled colour. A null entry gives an empty row in the disabled colour with value 0, which
// on_select answers with a sound.
menu2::CMenu2Item item_selector_phase_l1_t::make_item_row(const itemdat_t* entry) {
  if (entry != nullptr && entry->separator != nullptr) {
    const std::string label(entry->separator->label());
    return menu2::CMenu2Item::ConstructColored(label.c_str(), kSeparatorFlags, kSeparatorColour,
                                               key_of(entry));
  }
  const std::string name = entry != nullptr ? item_name(entry->item) : std::string();
  const bool enabled = entry != nullptr && entry->enabled;
  return menu2::CMenu2Item::ConstructColored(
      name.c_str(), 0, enabled ? kEnabledColour : kDisabledColour, key_of(entry));
}

// Rows a derived page added to the list since the last rebuild join the rows kept.
void item_selector_phase_l1_t::merge_shown_rows() {
  for (const menu2::CMenu2Item& row : *list) {
    const itemdat_t* entry = entry_of(row);
    // Headings are left out because rebuild inserts them afresh; kept in all_rows, they would
    // appear again beside the new ones.
    if (entry == nullptr || entry->separator != nullptr) continue;
    const auto at =
        std::lower_bound(all_rows.begin(), all_rows.end(), entry, std::less<item_row_t>());
    // Inserting at the found place keeps all_rows sorted for the next search and free of
    // duplicates.
    if (at == all_rows.end() || *at != entry) all_rows.insert(at, entry);
  }
}

// The noted entry's row, else the first row of the same item number or separator record.
int32_t item_selector_phase_l1_t::place_cursor(const itemdat_t* noted, int32_t index,
                                               int32_t lowest) {
  const int32_t count = static_cast<int32_t>(list->GetRowCount());
  if (noted != nullptr) {
    // An exact match ends the search, while the first similar row is only remembered, since the
    // exact one may still follow. If the noted entry is filtered out and rows 3 and 7 show the
    // same item number, the cursor goes to row 3.
    int32_t same = -1, similar = -1;
    for (int32_t row = 0; row < count && same < 0; ++row) {
      const itemdat_t* entry = entry_of(list->RowAt(static_cast<size_t>(row)));
      if (entry == noted) same = row;
      if (entry == nullptr || similar >= 0) continue;
      const bool alike =
          noted->separator != nullptr
              ? entry->separator == noted->separator
              : entry->separator == nullptr && id_of(entry->item).id == id_of(noted->item).id;
      if (alike) similar = row;
    }
    if (same >= 0)
      index = same;
    else if (similar >= 0)
      index = similar;
  }
  // With lowest 1 and 10 rows, an index of 12 becomes 1. An empty list gives lowest as well, so
  // the result may lie past the end and the caller checks it before reading the row.
  return index < lowest || index >= count ? lowest : index;
}

void item_selector_phase_l1_t::rebuild(bool keep_margin) {
  if (!list) return;
  // Finishes outstanding list work before scroll and cursor are read, as both are put back after
  // the refill.
  list->RunPendingPasses();
  const menu2::MenuPoint scroll = list->GetScroll();
  int32_t index = list->GetCursor().row;
  const itemdat_t* noted = nullptr;
  if (index >= 0 && static_cast<size_t>(index) < list->GetRowCount()) {
    noted = entry_of(list->RowAt(static_cast<size_t>(index)));
    // A heading may be gone after the refill, so the item below it is noted in its place and the
    // cursor follows that item.
    if (noted != nullptr && noted->separator != nullptr &&
        static_cast<size_t>(index) + 1 < list->GetRowCount())
      noted = entry_of(list->RowAt(static_cast<size_t>(index) + 1));
  }

  // Has to come before ClearRows: rows added by a derived page are so far known from the list
  // alone.
  merge_shown_rows();
  const assortment_choices_t choices = current_choices();
  // Filtering works on a copy. all_rows keeps the hidden rows, which is how they return when
  // another button is pressed.
  std::vector<item_row_t> rows = all_rows;
  filter_and_sort_rows(rows, choices);
  // separator_end may reorder the rows, so it runs after the sort and before headings go in. Rows
  // from end onwards get no heading.
  const size_t end = separator_end(rows, 0, rows.size());
  if (end > 0) separators_.insert(rows, 0, end, choices.name_order, separator_rows());
  list->ClearRows();
  for (item_row_t row : rows) list->PushBackRow(make_item_row(row));

  int32_t lowest = 0;
  // A heading in row 0 trades its skipped flag for the no-hover one, and lowest = 1 makes
  // place_cursor choose the item below it.
  if (!list->RowsEmpty() && (list->RowAt(0).flags & menu2::kItemSkipped) != 0) {
    menu2::CMenu2Item& first = list->RowAt(0);
    first.flags = (first.flags & ~menu2::kItemSkipped) | menu2::kItemNoHover;
    // The flags were changed after the row was added, so the counter is raised by hand; if it
    // wraps to 0 it becomes 1.
    if (++first.changeCounter == 0) first.changeCounter = 1;
    lowest = 1;
    if (index == 0) index = 1;
  }
  list->SetScroll(scroll.x, scroll.y);
  index = place_cursor(noted, index, lowest);
  list->SetCursorRow(index);
  // On the first usable row the list goes right to the top, so that a heading above it is seen
  // too.
  if (index == lowest) {
    list->SetScroll(0.0f, 0.0f);
  } else if (keep_margin) {
    list->ScrollNear({list->GetCursor().column, index}, 0.25f);
  } else {
    list->ScrollIntoView({list->GetCursor().column, index});
  }
  const itemdat_t* now = index < static_cast<int32_t>(list->GetRowCount())
                             ? entry_of(list->RowAt(static_cast<size_t>(index)))
                             : nullptr;
  // When the cursor is still on the noted entry, the detail panel already shows it and is left
  // alone. With an empty list the call ends at the row check in on_cursor_moved.
  if (noted == nullptr || now != noted) on_cursor_moved(*list, list->GetCursor());
}

void item_selector_phase_l1_t::on_click(bool confirmed, button_t* button) {
  const auto [id, found] = assortment_of_button(button);
  if (!confirmed || !found) return bs_phase_t::on_click(confirmed, button);
  // Played before the selection, so it is also heard when the pressed button is already on and
  // nothing changes.
  system::play_interface_sound("se001");
  if (id >= 1) select_assortment(id, true);
}

void item_selector_phase_l1_t::refresh() {
  // Reports the cursor's row once more, for a page whose show_item needs fields that were not
  // ready at the first report.
  if (was_active && list) on_cursor_moved(*list, list->GetCursor());
}

void item_selector_phase_l1_t::on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell) {
  // The list's own flag: the page activates its list, and asks for the cursor's row, before the
  // page counts as active itself.
  if (!was_active) return;
  if (cell.row < 0 || static_cast<size_t>(cell.row) >= menu.GetRowCount()) return;
  const itemdat_t* entry = entry_of(menu.RowAt(static_cast<size_t>(cell.row)));
  if (entry != nullptr) show_item(entry->item, *entry);
}

void item_selector_phase_l1_t::on_select(menu2::CMenu2& menu, bool confirmed,
                                         const menu2::GridT* cell) {
  if (!confirmed || cell == nullptr) return;
  const itemdat_t* entry = cell->row >= 0 && static_cast<size_t>(cell->row) < menu.GetRowCount()
                               ? entry_of(menu.RowAt(static_cast<size_t>(cell->row)))
                               : nullptr;
  // A row without entry gets the same sound as a disabled item, while a heading is passed over in
  // silence.
  if (entry == nullptr) return system::play_interface_sound("se003");
  if (entry->separator != nullptr) return;
  if (entry->enabled) {
    decide_item(entry->item, *entry, menu, *cell);
  } else {
    decide_disabled_item(entry->item, *entry, menu, *cell);
  }
}

bool item_selector_phase_l1_t::decide_disabled_item(const item_t&, const itemdat_t&, menu2::CMenu2&,
                                                    const menu2::GridT&) {
  // The default answer to a disabled row is the sound alone. on_select ignores the result.
  system::play_interface_sound("se003");
  return true;
}

void item_selector_phase_l1_t::show_item(const item_t& item, const itemdat_t& entry) {
  // Both lists are emptied before anything else, so a derived page must add its own texts and
  // pictures after calling this.
  extra_texts.clear();
  extra_images.clear();
  const std::shared_ptr<user_t> user = player.lock();
  const item_id id = id_of(item);
  // Starting from the empty stock gives the panel a valid pointer when there is no player or the
  // item is not held. The locked user keeps a found stock alive during the call.
  const ITEMSTOCK* stock = &no_stock();
  if (user != nullptr && !id.is_none()) {
    const auto found = user->items.find(id);
    if (found != user->items.end()) stock = &found->second;
  }
  detail.set_item(item, stock, buttons, entry.show_icon);
}

// The order sets what lies on top: page, detail panel, extra pictures, then extra texts. A text
// without a font is skipped.
void item_selector_phase_l1_t::draw() {
  if (owner != nullptr) owner->draw_phase(*this);
  detail.draw();
  for (image_quad_t& image : extra_images) image.draw(true);
  for (const text_entry_t& text : extra_texts) {
    if (!text.font) continue;
    if (!has_outline(text.outline)) {
      if (!text.text.empty())
        draw_text_rounded(text.text.c_str(), *text.font, static_cast<float>(text.x),
                          static_cast<float>(text.y), {-2, -2}, text.colour);
    } else {
      draw_text_outlined(text.text.c_str(), *text.font, text.x, text.y, text.colour, text.outline);
    }
  }
}

void write_list_state(j2b::value_t& state, menu2::CMenu2& menu,
                      const item_selector_phase_l1_t& page) {
  menu.RunPendingPasses();
  j2b::value_t scroll, select;
  scroll.set_number(menu.GetScroll().y);
  const int32_t row = menu.GetCursor().row;
  // Three cases are told apart: 0 without a cursor row, 65535 for a row without entry, else the
  // item number. Saving the number instead of the row index lets the item be found again after the
  // rows have changed.
  uint32_t selected = 0;
  if (row >= 0 && static_cast<size_t>(row) < menu.GetRowCount()) {
    const itemdat_t* entry = page.entry_of(menu.RowAt(static_cast<size_t>(row)));
    selected = entry == nullptr ? kNoEntryKey : entry->item.id;
  }
  select.set_number(selected);
  state.set_member("scroll", scroll);
  state.set_member("select", select);
}

void write_order(const item_selector_phase_l1_t& page, j2b::value_t& state) {
  j2b::value_t order;
  order.set_number(page.assortment_on(2) ? 1 : 0);
  state.set_member("order", order);
}

void store_list_state(item_selector_phase_l1_t& page, int32_t kind, const std::string& key) {
  // kind is used as an index into dialog_documents below, so it is checked here.
  if (!page.list || kind < 0 || kind >= MENUTYPE_Max) return;
  j2b::value_t state;
  state.reset_type(j2b::type_object);
  write_list_state(state, *page.list, page);
  write_order(page, state);
  // A reference to the player's slot, so a newly made document is stored there at once. An
  // existing object is kept, along with what other pages saved under their own keys.
  std::shared_ptr<j2b::value_t>& document = current_user()->dialog_documents[kind];
  if (!document || document->get_object() == nullptr) {
    document = std::make_shared<j2b::value_t>();
    document->reset_type(j2b::type_object);
  }
  document->set_member(key, state);
}

// Call this after restore_order, whose rebuild refills the list and may move the scroll set here.
void restore_list_state(const j2b::value_t* state, item_selector_phase_l1_t& page) {
  if (state == nullptr || state->get_object() == nullptr || !page.list) return;
  menu2::CMenu2& menu = *page.list;
  if (const std::optional<uint32_t> select = saved_uint(*state, "select")) {
    const uint32_t wanted = *select;
    for (size_t row = 0; row < menu.GetRowCount(); ++row) {
      const itemdat_t* entry = page.entry_of(menu.RowAt(row));
      const uint32_t key = entry == nullptr ? kNoEntryKey : entry->item.id;
      // The first row with the number wins when several variants of an item are listed. Without a
      // match the cursor stays where it was.
      if (key == wanted) {
        menu.SetCursorRow(static_cast<int32_t>(row));
        break;
      }
    }
  }
  if (const std::optional<float> scroll = saved_float(*state, "scroll"))
    menu.SetScroll(0.0f, *scroll);
  menu.RunPendingPasses();
  // The saved scroll may not fit the present rows, so the cursor's row has the last word.
  menu.ScrollToCursor();
}

void restore_order(const j2b::value_t* state, item_selector_phase_l1_t& page) {
  if (state == nullptr || state->get_object() == nullptr) return;
  const double* order = state->find_number("order");
  if (order == nullptr) return;
  // The saved 0 and 1 stand for buttons 1 and 2. Any other number leaves the order as it is.
  if (*order == 0) page.select_assortment(1, true);
  if (*order == 1) page.select_assortment(2, true);
}

}  // namespace orvane::usual
