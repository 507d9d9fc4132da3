// The title equipment page: part boxes, the title list of the chosen slot and the description.
#include "modes/base_title_phase.h"

#include "core/utilities.h"
#include "gamedata/player/user.h"
#include "media/fonts/d3d_font.h"
#include "media/graphic/render_guards.h"
#include "menu2/scrollbar.h"
#include "modes/button_key.h"
#include "modes/dialog_helpers.h"
#include "modes/dialog_text.h"
#include "modes/interface_sound.h"
#include "modes/wrapped_text.h"

namespace orvane::usual {
namespace {

constexpr D3DCOLOR kWhite = 0xffffffff;
constexpr uint32_t kShownHighlightFlags = kButtonHighlight;
constexpr float kScrollMargin = 0.25f;

float rounded(float value) { return RoundHalfEvenF(value); }

// Decides both the box width and which filtered entries the slot's list offers, so the two must
// keep using this one test.
bool is_wide(uint32_t slot) { return slot % 2 == 0; }

// Slots 0 and 2 wide, 1 and 3 narrow, in a row above the list.
std::array<base_title_phase_t::partbox_t, 4> make_partboxes(screen_point_t anchor,
                                                            const title_font_set_t& fonts,
                                                            float scale) {
  // Distances from the anchor to the box centres at scale 1. With anchor.x 400 the boxes centre on
  // 244, 357, 469 and 583; at scale 2 the first moves to 400 - 312 = 88.
  constexpr float kCentreOffsets[] = {-156.0f, -43.0f, 69.0f, 183.0f};
  std::array<base_title_phase_t::partbox_t, 4> boxes;
  for (uint32_t slot = 0; slot < boxes.size(); ++slot) {
    base_title_phase_t::partbox_t& box = boxes[slot];
    box.slot = slot;
    box.x = static_cast<int32_t>(rounded(anchor.x + kCentreOffsets[slot] * scale));
    box.y = static_cast<int32_t>(rounded(anchor.y - 455.0f * scale));
    box.width = static_cast<float>(is_wide(slot) ? fonts.wide_width : fonts.narrow_width);
    box.height = 31.0f * scale;
  }
  return boxes;
}

struct box_edges_t {
  float left, top, right, bottom;
};

// A box stores its centre, so half the size goes to each side: centre (100, 50) with size 80 by 31
// gives left 60, top 34.5, right 140, bottom 65.5.
box_edges_t edges_of(const base_title_phase_t::partbox_t& box) {
  const float x = static_cast<float>(box.x), y = static_cast<float>(box.y);
  return {x - box.width / 2, y - box.height / 2, x + box.width / 2, y + box.height / 2};
}

// One quad serves as all six images, so the button looks the same in each state; draw_title_page
// draws the highlight and the name separately. The key made from the box is what the decide and
// hover callbacks turn back into a slot.
button_t make_partbox_button(const base_title_phase_t::partbox_t& box) {
  const box_edges_t e = edges_of(box);
  const image_quad_t clear = make_solid_quad(e.left, e.top, e.right, e.bottom);
  const button_t::given_images_t images{clear, clear, clear, clear, clear, clear};
  const BalloonFactory no_balloon = [](long, long) { return BalloonPtr(); };
  button_t button = button_t::with_id(button_key(box), kShownHighlightFlags, no_balloon, images);
  button.shown = 1;
  return button;
}

bool moves_down(int32_t input) {
  return input == menu2::INPUT_DOWN || input == menu2::INPUT_PAGE_DOWN ||
         input == menu2::INPUT_WHEEL_DOWN;
}

bool moves_up(int32_t input) {
  return input == menu2::INPUT_UP || input == menu2::INPUT_PAGE_UP ||
         input == menu2::INPUT_WHEEL_UP;
}

}  // namespace

uint32_t base_title_phase_t::title_proxy_t::title_in_slot(uint32_t slot) const {
  return unit && slot < unit->titles.size() ? unit->titles[slot] : 0;
}

bool base_title_phase_t::title_proxy_t::put_title(uint32_t slot, uint32_t typed_id) {
  return unit && unit->set_title(slot, typed_id);
}

uint32_t base_title_phase_t::myset_proxy_t::title_in_slot(uint32_t slot) const {
  return user ? user->myset_title(set, slot) : 0;
}

bool base_title_phase_t::myset_proxy_t::put_title(uint32_t slot, uint32_t typed_id) {
  return user && user->set_myset_title(set, slot, typed_id);
}

// Members initialise in the order the header declares them, and several depend on earlier ones:
// the boxes and entries need `fonts`, list_position needs list_size, and description_font needs
// description_height. Adding 0.49 before rounding keeps nine rows from being cut short: at scale
// 1.1 they take 356.4 pixels and the list gets 357. At scale 1 the list is 564 by 324.
base_title_phase_t::base_title_phase_t(std::unique_ptr<proxy_t> proxy, const user_t& user,
                                       std::shared_ptr<buttons_t> partbox_buttons,
                                       uint32_t background_image_id, screen_point_t anchor,
                                       float scale)
    : fonts(scale),
      partboxes(make_partboxes(anchor, fonts, scale)),
      cell_width(rounded(188.0f * scale)),
      row_height(36.0f * scale),
      list_size{kColumns * cell_width, rounded(9.0f * row_height + 0.49f)},
      list_position{rounded(anchor.x - list_size.x / 2 - 8.0f * scale),
                    rounded(anchor.y - list_size.y / 2 - 270.0f * scale)},
      scrollbar_position{rounded(anchor.x + 287.0f * scale), rounded(anchor.y - 388.0f * scale)},
      scrollbar_length(rounded(250.0f * scale)),
      description_height(static_cast<int32_t>(rounded(20.0f * scale))),
      description_font(GetSharedFont(description_height, kInterfaceFaceGothic, true)),
      blank(make_title_entry(0, fonts)),
      all_entries(build_title_entries(user.owned_titles(), fonts)),
      wide_entries(filter_title_entries(all_entries, true)),
      narrow_entries(filter_title_entries(all_entries, false)),
      proxy(std::move(proxy)),
      partbox_buttons(std::move(partbox_buttons)),
      slot_entries{blank, blank, blank, blank},
      background(find_imageinf(background_image_id), anchor, scale) {
  // At scale 1 the font height is 20, so the box is 28 * 20 = 560 wide. A line takes 20 * 1.2 +
  // 0.5, cut to 24, and three lines make it 72 high.
  description_rect.left = static_cast<LONG>(list_position.x);
  description_rect.top = static_cast<LONG>(rounded(list_position.y + 358.0f * scale));
  description_rect.right = description_rect.left + 28 * description_height;
  description_rect.bottom =
      description_rect.top +
      3 * static_cast<int32_t>(static_cast<float>(description_height) * 1.2f + 0.5f);
  // The parameter of the same name was moved from in the initialiser list, so `this->` is needed
  // to reach the member that now owns the proxy.
  if (this->proxy) {
    for (uint32_t slot = 0; slot < slot_entries.size(); ++slot) {
      const uint32_t id = this->proxy->title_in_slot(slot);
      // Only the low 24 bits tell whether the slot is filled: 0x02000000 has none of them set, and
      // its slot keeps the blank entry.
      if ((id & 0xFFFFFF) != 0) slot_entries[slot] = make_title_entry(id, fonts);
    }
  }
  add_partbox_buttons();
  // Opening a list must not decide a title during construction, because titles_changed is pure
  // virtual and the derived part does not exist yet.
  open_title_list(0);
  // The entries built above carry their own font, and on_title_decided copies entries instead of
  // building new ones, so this class does not need the table by height again.
  fonts.fonts_by_height.clear();
}

base_title_phase_t::~base_title_phase_t() {
  // The button set is shared and may outlive this page, while the installed callback captures
  // `this`; putting the earlier one back stops a later hover from reaching a destroyed page.
  if (hover_callback_replaced && partbox_buttons) {
    partbox_buttons->on_hover_changed = std::move(saved_hover_callback);
  }
  if (list) {
    // Dropping our pointer need not destroy the list if something else still holds it, so its
    // callbacks, which capture `this`, are emptied first.
    list->callbacks = {};
    list.reset();
  }
}

void base_title_phase_t::add_partbox_buttons() {
  if (!partbox_buttons) return;
  for (const partbox_t& box : partboxes) {
    partbox_buttons->buttons.push_back(make_partbox_button(box));
  }
  // The earlier callback is set aside, not called in turn. The flag below records the replacement
  // separately, so that the destructor also restores a callback that was empty.
  saved_hover_callback = std::move(partbox_buttons->on_hover_changed);
  partbox_buttons->on_hover_changed = [this](buttons_t& buttons, button_t* button) {
    on_partbox_hovered(buttons, button);
  };
  hover_callback_replaced = true;
}

// Choosing another slot builds a whole new list and puts its cursor on the title the proxy reports
// for that slot. Choosing the slot already open keeps the list with its cursor and scroll
// position.
bool base_title_phase_t::open_title_list(uint32_t slot) {
  if (slot >= partboxes.size()) return false;
  if (list && current_partbox == &partboxes[slot]) {
    list->pointerRequest = menu2::kPointerNone;
    if (partbox_buttons) partbox_buttons->Activate();
    return true;
  }
  current_partbox = &partboxes[slot];
  const box_edges_t e = edges_of(*current_partbox);
  reset_quad_to_green(highlight, e.left, e.top, e.right, e.bottom);
  help_text.clear();
  if (list) list->callbacks = {};
  // The member has to be set before fill_list and on_title_hovered run, since both work on `list`
  // and not on a parameter.
  list = make_list();
  const uint32_t current = proxy ? proxy->title_in_slot(slot) : 0;
  const menu2::GridT cursor = fill_list(is_wide(slot) ? wide_entries : narrow_entries, current);
  list->SetCursor(cursor);
  // Called directly so that the description of the title under the initial cursor shows at once,
  // without relying on a cursor-moved callback.
  on_title_hovered(*list, cursor);
  list->RunPendingPasses();
  list->ScrollNear(cursor, kScrollMargin);
  list->pointerRequest = menu2::kPointerNone;
  // Keeps the part boxes in front of the list just created, provided their set is enabled.
  if (partbox_buttons && partbox_buttons->enabled) {
    menu2::GetMenuRoot()->BringToFront(partbox_buttons.get());
  }
  return true;
}

// The callbacks capture `this` and forward to the page's handlers. Whoever replaces or drops the
// list must therefore empty `callbacks` first, as open_title_list and the destructor do.
std::shared_ptr<menu2::CMenu2> base_title_phase_t::make_list() {
  auto menu =
      menu2::CMenu2::Create({list_position.x, list_position.y}, {list_size.x, list_size.y},
                            [this](menu2::CMenu2& m, bool confirm, const menu2::GridT* cell) {
                              on_title_decided(m, confirm, cell);
                            });
  menu->callbacks.inputFilter = [this](menu2::CMenu2& m, menu2::Input_ID input, bool repeat,
                                       bool from_mouse) {
    return on_list_input(m, input, repeat, from_mouse);
  };
  menu->callbacks.cursorMoved = [this](menu2::CMenu2& m, const menu2::GridT& cell) {
    on_title_hovered(m, cell);
  };
  menu->callbacks.itemDraw = [this](const menu2::CMenu2& m,
                                    const menu2::CMenu2Item::SDrawParam& item) {
    draw_title_item(m, item);
  };
  menu->SetFontHeight(fonts.base_height);
  menu->SetCellSize(cell_width, row_height);
  menu->SetFrameShown(false);
  menu->SetArrowsShown(false);
  menu->SetSnapToCells(true);
  menu->SetColumnCount(kColumns);
  menu->SetScrollBarAppearance(
      0,
      std::make_shared<scrollbar_t>(scrollbar_position.x, scrollbar_position.y, scrollbar_length));
  return menu;
}

// Deals the entries across the columns from left to right. When no entry has the id `current`, the
// cursor stays at the first cell; if several have it, the last one wins.
menu2::GridT base_title_phase_t::fill_list(const std::vector<title_entry_t>& entries,
                                           uint32_t current) {
  listed_.clear();
  menu2::GridT cursor{0, 0};
  int32_t column = 0;
  for (const title_entry_t& entry : entries) {
    // An entry numbered 0 is left out only if it also has no title record. One with a record stays
    // in the list, and choosing it makes the slot blank.
    if (entry.number() == 0 && entry.title.title == nullptr) continue;
    // Points into wide_entries or narrow_entries, so those vectors must not grow, shrink or be
    // reassigned while the list is open.
    listed_.push_back(&entry);
    const menu2::CMenu2::ScopedColumn in_column(*list, column);
    if (entry.title.id == current) {
      // Read before AddItem, the column's row count is the row the new item will take: the fifth
      // entry goes to column 1, which holds one item, so the cursor is {1, 1}.
      cursor = {column, static_cast<int32_t>(list->GetRowCount())};
    }
    // The item's value is its place in listed_ plus 1, so the first entry gets 1 and zero never
    // stands for an entry.
    list->AddItem(menu2::CMenu2Item::Construct(entry.name.c_str(), menu2::kItemCentred,
                                               static_cast<int32_t>(listed_.size())));
    column = (column + 1) % kColumns;
  }
  // Completes the last row with items the cursor skips. After seven entries `column` is 1, so
  // columns 1 and 2 each get one, and the loop ends when it wraps to 0.
  for (; column != 0; column = (column + 1) % kColumns) {
    const menu2::CMenu2::ScopedColumn in_column(*list, column);
    list->AddItem(menu2::CMenu2Item::Construct("", menu2::kItemNoCursor));
  }
  return cursor;
}

const title_entry_t* base_title_phase_t::entry_at(const menu2::GridT& cell) const {
  if (!list) return nullptr;
  const menu2::CMenu2Item* item = list->GetItem(cell);
  // Value 3 leads to listed_[2]; values of zero or less, or beyond the end of listed_, are
  // rejected before the index is used.
  if (item == nullptr || item->value <= 0 || static_cast<size_t>(item->value) > listed_.size()) {
    return nullptr;
  }
  return listed_[static_cast<size_t>(item->value) - 1];
}

const title_entry_t& base_title_phase_t::shown_entry(uint32_t slot) const {
  return slot_entries[slot].number() != 0 ? slot_entries[slot] : blank;
}

void base_title_phase_t::on_partbox_decided(buttons_t&, bool confirm, button_t* button) {
  if (!confirm) return;
  const partbox_t* box = button != nullptr ? key_as<partbox_t>(button->key) : nullptr;
  // The null test comes first, so the slot is read only from a real box. Choosing the slot already
  // open counts as success and plays se001.
  system::play_interface_sound(box != nullptr && open_title_list(box->slot) ? "se001" : "se003");
}

// Hands the focus from the part boxes to the list on a downward key, page or wheel input and
// returns -1; with other input, or without a list, it returns 0 and changes nothing.
int32_t base_title_phase_t::on_partbox_input(buttons_t&, int32_t input, bool, bool) {
  if (!moves_down(input) || !list) return 0;
  list->Activate();
  list->RequestPointer(false, true);
  // The focus comes back to a cursor that did not move: the description follows the lit cell
  // rather than the part box the pointer left.
  on_title_hovered(*list, list->GetCursor());
  return -1;
}

void base_title_phase_t::on_partbox_hovered(buttons_t&, button_t* button) {
  const partbox_t* box = button != nullptr ? key_as<partbox_t>(button->key) : nullptr;
  help_text = box != nullptr ? slot_entries[box->slot].description : std::string();
}

void base_title_phase_t::on_title_decided(menu2::CMenu2& menu, bool confirm,
                                          const menu2::GridT* cell) {
  if (!confirm) return;
  const menu2::CMenu2Item* item = cell != nullptr ? menu.GetItem(*cell) : nullptr;
  if (item == nullptr) {
    system::play_interface_sound("se003");
    return;
  }
  const title_entry_t* entry = entry_at(*cell);
  // A cell whose item stands for no entry, such as the padding of the last row, is ignored
  // silently, unlike a missing item, which plays se003.
  if (entry == nullptr || current_partbox == nullptr) return;
  const uint32_t slot = current_partbox->slot;
  // The page's own copy changes before titles_changed runs, so an override that reads slot_entries
  // finds the new entry.
  slot_entries[slot] = entry->number() != 0 ? *entry : blank;
  if (proxy) proxy->put_title(slot, entry->title.id);
  titles_changed();
  system::play_interface_sound("se001");
}

menu2::Input_ID base_title_phase_t::on_list_input(menu2::CMenu2& menu, menu2::Input_ID input, bool,
                                                  bool) {
  if (!moves_up(input)) return static_cast<menu2::Input_ID>(0);
  menu.RunPendingPasses();
  // Focus leaves the list only from its top row. With the cursor on row 2 the function returns 0
  // and the part boxes stay untouched; on row 0 the pointer goes to the box whose list is open.
  if (menu.GetCursor().row != 0 || current_partbox == nullptr || !partbox_buttons) {
    return static_cast<menu2::Input_ID>(0);
  }
  partbox_buttons->Activate();
  partbox_buttons->move_pointer_to(button_key(*current_partbox), false, true);
  return static_cast<menu2::Input_ID>(-1);
}

void base_title_phase_t::on_title_hovered(menu2::CMenu2&, const menu2::GridT& cell) {
  const title_entry_t* entry = entry_at(cell);
  help_text = entry != nullptr ? entry->description : std::string();
}

void base_title_phase_t::draw_title_item(const menu2::CMenu2& menu,
                                         const menu2::CMenu2Item::SDrawParam& item) {
  if (item.item == nullptr) return;
  const title_entry_t* entry = nullptr;
  // The callback supplies the item and not its cell, so the entry is found by value with the same
  // bounds as entry_at. Items without an entry, or whose entry has no font, use the list's font.
  if (item.item->value > 0 && static_cast<size_t>(item.item->value) <= listed_.size()) {
    entry = listed_[static_cast<size_t>(item.item->value) - 1];
  }
  D3DFont* font = entry != nullptr && entry->font ? entry->font.get() : item.font;
  if (font == nullptr) return;
  draw_text_outlined_rounded(item.item->text.c_str(), *font, item.x + item.width / 2,
                             item.y + item.height / 2, {0, 0}, kWhite, kOpaqueBlack);
}

// Later layers cover earlier ones, so the names must come after the background, highlight and
// buttons.
void base_title_phase_t::draw_title_page() {
  background.draw(true);
  {
    graphic::render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, true);
    graphic::render_state_guard_t source(D3DRS_SRCBLEND, uint32_t{D3DBLEND_SRCALPHA});
    graphic::render_state_guard_t destination(D3DRS_DESTBLEND, uint32_t{D3DBLEND_INVSRCALPHA});
    highlight.draw(true);
  }
  if (partbox_buttons) partbox_buttons->draw_flagged();
  for (const partbox_t& box : partboxes) {
    const title_entry_t& entry = shown_entry(box.slot);
    if (entry.name.empty() || !entry.font) continue;
    const text_offset_t offset = measure_text_offset(entry.name.c_str(), *entry.font, {0, 0});
    draw_text_outlined(entry.name.c_str(), *entry.font, box.x + offset.dx, box.y + offset.dy,
                       kWhite, kOpaqueBlack);
  }
  if (description_font && !help_text.empty()) {
    // The box is three lines high; a longer text goes on below it rather than losing its end.
    draw_wrapped_text(help_text, *description_font,
                      {description_rect.left, description_rect.top, description_rect.right});
  }
}

}  // namespace orvane::usual
