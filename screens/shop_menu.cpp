// The shop dialog and its pages.
#include "screens/shop_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/menu2_item.h"
#include "modes/button_key.h"
#include "modes/dialog_names.h"
#include "modes/interface_sound.h"
#include "modes/phase_state_entry.h"
#include "screens/row_icon.h"
#include "screens/saved_state_numbers.h"
#include "screens/shop_rules.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kShopMenuBackgroundImage = 600;
constexpr uint32_t kMoneyPanelImage = 601;
constexpr uint32_t kShopMenuMarkerImage = 809, kShopMenuRareMarkImage = 71;
// Per group: normal, pressed and selected, hovered.
constexpr std::array<std::array<uint32_t, 3>, 3> kGroupImages = {
    {{604, 608, 602}, {605, 609, 603}, {606, 610, 610}}};
constexpr D3DCOLOR kEnabledRow = 0xff734d44, kDisabledRow = 0xff606060;
constexpr D3DCOLOR kShopMenuEnabledText = 0xffffffff, kShopMenuEnabledOutline = 0xff000000;
constexpr D3DCOLOR kShopMenuDisabledText = 0xff606060, kShopMenuDisabledOutline = 0x60a0a0a0;
constexpr int32_t kBackCommand = 10;
// Seconds after a quantity window closes during which a back command does not close the shop.
constexpr double kBackGate = 0.1;
// What the input hooks below return for input they have used up; 0 means they did nothing with it.
constexpr int32_t kShopMenuTaken = 0x7fff;
constexpr uint32_t kShopMenuSeparatorFlag = 0x10;

float shop_menu_rounded(float v) { return RoundHalfEvenF(v); }

std::string shop_menu_format_money(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

// Kinds 2 to 5 have tabs of the same number, 6 goes to tab 7 and 900 to tab 8. Every other kind, 1
// included, falls into tab 6.
int32_t sell_tab_of_kind(int32_t kind) {
  if (kind >= 2 && kind <= 5) return kind;
  if (kind == 6) return 7;
  if (kind == 900) return 8;
  return 6;
}

}  // namespace

// ---- The dialog ----

shop_menu_t::shop_menu_t()
    : book_style_dialog_t(dialog_name(MENUTYPE_Shop), MENUTYPE_Shop, kShopMenuBackgroundImage, 16,
                          {0.0f, 0.0f}),
      item_selector_t(current_user().get()),
      corner{static_cast<float>(LetterboxRect.right), static_cast<float>(LetterboxRect.top)} {
  sync_recipe_books(*user);
  // Binds a page kind by value, so the returned builder stays usable after this call and one
  // function can make the entries of both the buy and the sell lists.
  const auto maker = [](int32_t page_kind) {
    return [page_kind](const user_t& u, const itemchoice_t& choice, item_id reference) {
      return shop_make_itemdat(u, choice, reference, page_kind);
    };
  };
  build_tab_list(buy_lists, 1, maker(kShopBuyPageKind), shop_list_buy_choices);
  build_tab_lists(sell_lists, {1, 2, 3, 4, 5, 6}, shop_list_sell_choices, maker(kShopSellPageKind));

  int32_t first[2] = {0, 0};
  for (int32_t group = 0; group < 2; ++group) {
    int32_t position = 0;
    const int32_t last_tab = group == 0 ? 1 : 8;
    for (int32_t tab = 1; tab <= last_tab; ++tab) {
      const auto& list = (group == 0 ? buy_lists : sell_lists)[static_cast<size_t>(tab)];
      // An empty list gets no page and takes no tab position, so the tabs stand without gaps: with
      // entries in tabs 1 and 3 only, they take positions 0 and 1.
      if (list.empty()) continue;
      const page_key_t key{group, tab};
      const tab_def_t backdrop = make_tab_def();
      const tab_images_t images =
          place_tab(position++, tab_image_ids(tab)[0], tab_image_ids(tab)[1]);
      // The description holds addresses of this turn's locals, so they are valid while the page is
      // being constructed and not after this turn of the loop.
      const page_desc_t desc{&key, &backdrop, &images};
      const item_page_desc_t contents{
          group == 0 ? &shop_buy_assortments(tab) : &shop_sell_assortments(tab), &list, 0.0f};
      std::shared_ptr<shop_menu_phase_t> page;
      if (group == 0) {
        page = std::make_shared<shop_buy_phase_t>(this, contents, desc);
      } else {
        page = std::make_shared<shop_sell_phase_t>(this, contents, desc);
      }
      open_page(page);
      // Remembers the first page opened in each group as its fallback; 0 means that the group has
      // none.
      if (first[group] == 0) first[group] = tab;
    }
  }
  restore_pages(first[0], first[1]);
  layout_tabs(group_buttons());
  focus_current_page();
  constructed = true;
}

shop_menu_t::~shop_menu_t() {
  if (!constructed) return;
  // The body runs before the base classes are destroyed, so the groups and their pages can still
  // be asked for their selection here.
  save_state([this](j2b::value_t& state) { write_group_selection(state, 3); }, kind);
}

std::vector<button_t> shop_menu_t::group_buttons() const {
  std::vector<button_t> buttons;
  // For group 0 the six quads come out as 604, 602, 602, 608, 608, 608. The third button belongs
  // to no page; on_click treats it as the back command.
  for (size_t group = 0; group < 3; ++group) {
    const auto quad = [&](uint32_t id) { return image_quad_t(find_imageinf(id), corner, scale); };
    // The first picture rests; the third lights the hovered tab and the chosen one at rest; the
    // second shows a pressed tab and the chosen one under the pointer.
    const image_quad_t resting = quad(kGroupImages[group][0]);
    const image_quad_t pressed = quad(kGroupImages[group][1]);
    const image_quad_t lit = quad(kGroupImages[group][2]);
    // In the order normal, selected normal, hovered, selected hovered, pressed, selected pressed.
    buttons.push_back(button_t::with_id(button_key(groups_data[group]), 0, nullptr,
                                        {resting, lit, lit, pressed, pressed, pressed}));
  }
  return buttons;
}

// The sell group keeps the page it showed last; the shop itself always opens on the buy group.
void shop_menu_t::restore_pages(int32_t first_buy, int32_t first_sell) {
  // The first buy page is preferred, then the first sell page; with neither, the key stays {0, 0}.
  page_key_t fallback{0, 0};
  if (first_buy != 0) {
    fallback = {0, first_buy};
  } else if (first_sell != 0) {
    fallback = {1, first_sell};
  }
  page_key_t selected = fallback;
  const j2b::value_t* state = find_state(kind, "dialog");
  if (state != nullptr && state->get_object() != nullptr) {
    // Group and tab fall back separately: with a fallback of {0, 1} and only a saved tab of 3, the
    // selection becomes {0, 3}.
    selected.group = saved_int(*state, "select_group").value_or(selected.group);
    selected.tab = saved_int(*state, "select_tab").value_or(selected.tab);
    for (int32_t group = 0; group < 3; ++group) {
      // The group is skipped only when it is both the saved and the fallback one, because the
      // selection after the loop sets its page anyway. With a saved group of 1 and a fallback of
      // 0, all three keys are tried.
      if (group == selected.group && group == fallback.group) continue;
      char key[32];
      std::snprintf(key, sizeof key, "group%d_tab", group);
      if (const std::optional<int32_t> tab = saved_int(*state, key))
        select_group_page({group, *tab});
    }
  }
  // A saved page may have no counterpart now, for example a sell tab whose items are all gone. The
  // fallback then takes its place.
  if (!select_group_page(selected)) select_group_page(fallback);
  select_group(0);
}

bool shop_menu_t::on_input(int32_t command) {
  if (command != kBackCommand && command != kRightButtonCommand) return dialog_t::on_input(command);
  // While a prompt or a further group is open, the back command is dropped here and leaves both
  // the window and the shop alone.
  if (!open_prompts.empty() || groups.size() > 1) return false;
  // Back closes one layer at a time: an open quantity window goes first and the shop stays.
  // Closing the window also moves input_gate forward, so a repeat of the command within 0.1
  // seconds does not close the shop as well.
  if (const std::shared_ptr<shop_quantity_window_t> window = quantity_window.lock()) {
    system::play_interface_sound("se002");
    window->owner->close_quantity_window();
    return false;
  }
  if (GetSeconds() > input_gate) close(0);
  return false;
}

void notify_stock_changed(shop_menu_t& shop, item_id id) {
  const ITEMSTOCK stock = shop.user != nullptr ? shop.user->stock(id) : ITEMSTOCK{};
  // All pages are told, not just the one in front, since the buy page and more than one sell tab
  // can show the same item. Pages of another type are passed over by the cast.
  for (const std::shared_ptr<bs_phase_t>& page : shop.all_pages()) {
    if (auto* shop_page = dynamic_cast<shop_menu_phase_t*>(page.get()))
      shop_page->on_stock_changed(id, stock);
  }
}

void notify_money_changed(shop_menu_t& shop) {
  for (const std::shared_ptr<bs_phase_t>& page : shop.all_pages()) {
    if (auto* shop_page = dynamic_cast<shop_menu_phase_t*>(page.get()))
      shop_page->on_money_changed();
  }
}

// ---- List hooks ----

menu2::Input_ID synthetic_list_input(buttons_t* buttons, menu2::CMenu2& menu, menu2::Input_ID id) {
  const auto taken = static_cast<menu2::Input_ID>(kShopMenuTaken);
  // Up leaves the list only from the top row; further down it returns 0 and the list handles it.
  // With y growing downwards, atan2(-1, -0.5) is about -117 degrees, which points up and slightly
  // left.
  if (id == menu2::INPUT_UP && menu.GetCursor().row == 0) {
    if (buttons != nullptr) buttons->move_pointer_by_direction(std::atan2(-1.0f, -0.5f));
    return taken;
  }
  if (id == menu2::INPUT_RIGHT) {
    if (buttons != nullptr) buttons->move_pointer_by_direction(0.0f);
    return taken;
  }
  // Left is used up without any effect, so it never reaches the list.
  if (id == menu2::INPUT_LEFT) return taken;
  return static_cast<menu2::Input_ID>(0);
}

bool shop_buttons_input(item_selector_phase_l1_t& page, int32_t id) {
  if (!page.list || !page.buttons) return false;
  button_t* pointed = nullptr;
  for (button_t& button : page.buttons->buttons) {
    // If several buttons are out of their normal state, the last one counts.
    if (button.state != kButtonNormal) pointed = &button;
  }
  if (pointed == nullptr) return false;
  const bool on_assortment = page.assortment_of_button(pointed).second;
  bool on_own_tab = false;
  if (page.book != nullptr) {
    // Any tab of this page's group qualifies, not just the page's own tab.
    if (const bs_phase_t* keyed = page.book->page_of_key(pointed->key))
      on_own_tab = keyed->group == page.group;
  }
  // The way back from the buttons to the list: left from an assortment button, down from a tab.
  // The other directions return false and stay with the buttons.
  if ((on_assortment && id == menu2::INPUT_LEFT) || (on_own_tab && id == menu2::INPUT_DOWN)) {
    page.list->MovePointerToCursor(false, false);
    return true;
  }
  return false;
}

void install_list_hooks(item_selector_phase_l1_t& page) {
  if (!page.list || !page.buttons) return;
  // Both hooks hold the page by reference, so they must be taken off before the page goes; the
  // destructor does that.
  page.list->callbacks.inputFilter = [&page](menu2::CMenu2& menu, menu2::Input_ID id, bool, bool) {
    return synthetic_list_input(page.buttons.get(), menu, id);
  };
  page.buttons->on_input = [&page](buttons_t&, int32_t id, bool, bool) {
    return shop_buttons_input(page, id) ? kShopMenuTaken : 0;
  };
}

// ---- Pages ----

shop_menu_phase_t::shop_menu_phase_t(shop_menu_t* shop, const item_page_desc_t& contents,
                                     const page_desc_t& desc, bool buying)
    : item_selector_phase_l1_t(
          shop, contents, desc,
          [this](const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param) {
            // The callback is handed over before this class's members are set, so no row may be
            // drawn until the constructor has finished.
            draw_shop_row(menu, param);
          }),
      shop(shop),
      buying(buying) {
  const float s = shop->scale;
  const float right = static_cast<float>(LetterboxRect.right);
  const float bottom = static_cast<float>(LetterboxRect.bottom);
  // At scale 1 with a right edge of 1280 and a bottom of 720, the panel is anchored at (1280, 676)
  // and the money text at (1228, 695). Each point is rounded, so the panel and the text sit on
  // whole pixels.
  money_anchor = {shop_menu_rounded(right), shop_menu_rounded(bottom - 44.0f * s)};
  money_point = {shop_menu_rounded(money_anchor.x - 52.0f * s),
                 shop_menu_rounded(money_anchor.y + 19.0f * s)};
  icon_box = {shop_menu_rounded(16.0f * s), shop_menu_rounded(13.0f * s)};
  icon_scale = 0.85f * s;
  rare_mark_offset = {shop_menu_rounded(192.0f * s), shop_menu_rounded(13.0f * s)};
  rare_mark_scale = 0.75f * s;
  marker_offset = {shop_menu_rounded(-4.0f * s), shop_menu_rounded(13.0f * s)};
  marker_scale = 0.75f * s;
  money_font =
      GetSharedFont(static_cast<int32_t>(shop_menu_rounded(19.0f * s)), kInterfaceFaceGothic, true);
  money_text = shop_menu_format_money(shop->user != nullptr ? shop->user->money : 0);
  money_panel = image_quad_t(find_imageinf(kMoneyPanelImage), money_anchor, s);
}

shop_menu_phase_t::~shop_menu_phase_t() {
  // The windows go first because they were given a pointer to this page. The list state is saved
  // next, while the list still exists.
  quantity_window.reset();
  closed_window_.reset();
  // The format is set at the very end of finish_construction, so a page whose construction broke
  // off does not write over the saved state.
  if (state_format_ != nullptr) save_list_state(*this, state_format_, group, tab);
  // The hooks refer to this page, and the list or the buttons may be held elsewhere; a call after
  // this point would reach a destroyed object.
  if (list) list->callbacks.inputFilter = nullptr;
  if (buttons) buttons->on_input = nullptr;
}

void shop_menu_phase_t::finish_construction(const char* state_format) {
  install_list_hooks(*this);
  for (size_t row = 0; row < list->GetRowCount(); ++row) {
    const menu2::CMenu2Item& item = list->RowAt(row);
    const itemdat_t* entry = entry_of(item);
    // The cursor starts on the first enabled item, passing over separators and disabled rows. If
    // there is none, it stays where the list put it.
    if ((item.flags & kShopMenuSeparatorFlag) != 0 || entry == nullptr || !entry->enabled) continue;
    list->SetCursorRow(static_cast<int32_t>(row));
    list->ScrollIntoView(list->GetCursor());
    break;
  }
  // Comes after the default cursor, so that a saved position replaces it. On the buy page the rows
  // are then rebuilt, so the enabled-first rule works on the restored order.
  if (const j2b::value_t* state = phase_state_entry(*this, state_format, group, tab)) {
    restore_list_state(state, *this);
    restore_order(state, *this);
    if (buying) rebuild(true);
  }
  state_format_ = state_format;
}

void shop_menu_phase_t::on_click(bool confirmed, button_t* button) {
  const auto* record = button != nullptr ? key_as<group_data_t>(button->key) : nullptr;
  if (confirmed && record != nullptr && record->group == 2) {
    // Going through on_input gives the button the same rules as the back command: an open quantity
    // window closes first, and the time gate holds.
    shop->on_input(kBackCommand);
    return;
  }
  item_selector_phase_l1_t::on_click(confirmed, button);
}

void shop_menu_phase_t::set_active(bool is_active, bool is_in_top_group) {
  // Read before the base call, which may change it. A refresh is due only when the page turns from
  // inactive to active, and not before the book's first layout.
  const bool was = active;
  item_selector_phase_l1_t::set_active(is_active, is_in_top_group);
  if (is_active && !was && !book->first_layout_pending) refresh();
}

void shop_menu_phase_t::draw() {
  // A window closed since the last draw is released here, once the call that closed it has
  // returned.
  closed_window_.reset();
  item_selector_phase_l1_t::draw();
  money_panel.draw(true);
  if (money_font) {
    draw_text_rounded(money_text.c_str(), *money_font, money_point.x, money_point.y, {1, 1},
                      kOpaqueBlack);
  }
}

void shop_menu_phase_t::on_money_changed() {
  money_text = shop_menu_format_money(shop->user != nullptr ? shop->user->money : 0);
}

int32_t shop_menu_phase_t::row_of(const itemdat_t* entry) const {
  if (entry == nullptr || !list) return -1;
  for (size_t row = 0; row < list->GetRowCount(); ++row) {
    // Rows are matched by the entry's address, so two entries of the same item are told apart.
    if (entry_of(list->RowAt(row)) == entry) return static_cast<int32_t>(row);
  }
  return -1;
}

void shop_menu_phase_t::draw_shop_row(const menu2::CMenu2&,
                                      const menu2::CMenu2Item::SDrawParam& param) {
  if (param.item == nullptr || param.font == nullptr) return;
  const itemdat_t* found = entry_of(*param.item);
  if (found == nullptr) return;
  // The page's own entries: their quads are loaded on first draw and kept.
  auto& entry = const_cast<itemdat_t&>(*found);
  const float s = shop->scale;
  const float middle = param.y + param.height / 2.0f;
  // A separator has a heading only; the marks, icon and number columns below are skipped.
  if (entry.separator != nullptr) {
    draw_text_rounded(param.item->text.c_str(), *param.font, param.x + 16.0f, middle, {-1, 0},
                      param.item->colours[0]);
    return;
  }
  const screen_point_t cell{param.x, param.y};
  if (entry.marked) {
    show_mark(entry.marker, kShopMenuMarkerImage, marker_scale,
              {cell.x + marker_offset.x, cell.y + marker_offset.y});
    // The marker may stand out of the cell.
    const int32_t level = param.clip != nullptr ? param.clip->level : 0;
    if (param.clip != nullptr) param.clip->Apply(3);
    entry.marker.draw(true);
    // Puts back the level read before the wider clip was applied; otherwise the rest of the row
    // would be drawn with the marker's clip.
    if (param.clip != nullptr) restore_clip_rect(*param.clip, level);
  }
  if (id_of(entry.item).style == 1) {
    show_mark(entry.rare_mark, kShopMenuRareMarkImage, rare_mark_scale,
              {cell.x + rare_mark_offset.x, cell.y + rare_mark_offset.y});
    entry.rare_mark.draw(true);
  }
  float name_column = 0.0f;
  // A recipe book has no icon here, so its name starts at the cell's left edge. Other names start
  // 28 scaled pixels further right.
  if (!is_recipe_book(entry.item)) {
    image_quad_t& icon = row_icon_of(entry, icon_scale);
    place_quad(icon, {cell.x + icon_box.x, cell.y + icon_box.y});
    icon.draw(true);
    name_column = 28.0f * s;
  }
  const D3DCOLOR colour = entry.enabled ? kShopMenuEnabledText : kShopMenuDisabledText;
  const D3DCOLOR outline = entry.enabled ? kShopMenuEnabledOutline : kShopMenuDisabledOutline;
  draw_text_outlined_rounded(entry.texts[0].c_str(), *param.font, param.x + name_column, middle,
                             {-1, 0}, colour, outline);
  draw_text_outlined_rounded(entry.texts[1].c_str(), *param.font, param.x + 241.0f * s, middle,
                             {1, 0}, colour, outline);
  draw_text_outlined_rounded(entry.texts[2].c_str(), *param.font, param.x + 288.0f * s, middle,
                             {1, 0}, colour, outline);
}

void shop_menu_phase_t::open_quantity_window(const item_t& item, int64_t unit_price, int32_t count,
                                             int32_t maximum,
                                             shop_quantity_window_t::completion_t completion) {
  closed_window_.reset();
  quantity_window = std::make_shared<shop_quantity_window_t>(
      this, shop->user, item, unit_price, count, maximum, buying, std::move(completion));
  // The page owns the window. The shop keeps a weak reference, which on_input locks, so it cannot
  // keep a closed window alive.
  shop->quantity_window = quantity_window;
}

void shop_menu_phase_t::close_quantity_window() {
  if (!quantity_window) return;
  shop->input_gate = GetSeconds() + kBackGate;
  // The window is parked instead of destroyed, because code belonging to it may still be running.
  // The next draw, the next opened window or the page's destructor releases it.
  closed_window_ = std::move(quantity_window);
  quantity_window.reset();
  shop->quantity_window.reset();
  // The parked window lives on for a while, so its parts are hidden and its buttons disabled to
  // keep it from showing or reacting.
  closed_window_->buttons->shown = 0;
  closed_window_->buttons->SetEnabled(false);
  closed_window_->spinner->shown = 0;
  closed_window_->backdrop->shown = 0;
  if (!list) return;
  // The window had taken over from the list, so the list is activated again and asks for the
  // pointer.
  list->Activate();
  list->RequestPointer(false, true);
}

void shop_menu_phase_t::apply_trade(user_t& user, const itemdat_t* entry, item_id id,
                                    int32_t quantity, int32_t sign) {
  // Looked up before anything changes, since selling the last piece removes the row. An entry that
  // is no longer listed ends the trade with money and stock untouched.
  const int32_t row = row_of(entry);
  if (row < 0) return;
  const int64_t price = entry->numbers.size() > 1 ? entry->numbers[1] : 0;
  // The sign is -1 for buying and 1 for selling. Buying 3 at 200 takes 600 from the money and adds
  // 3 to the stock; selling does the reverse. The 64-bit price makes the whole product 64-bit.
  user.set_money(user.money + sign * price * quantity);
  user.add_item_count(id, -sign * quantity);
  // Both changes to the user are made before the pages hear of either, because the buy page reads
  // money and stock together when it decides what can be bought.
  notify_stock_changed(*shop, id);
  notify_money_changed(*shop);
  const int32_t last = static_cast<int32_t>(list->GetRowCount()) - 1;
  // A row that survived is found again, as it may have moved. For a removed one the old index is
  // used, capped at the last row; an emptied list gives -1 and stops here.
  const int32_t at = std::min(row_of(entry) >= 0 ? row_of(entry) : row, last);
  if (at < 0) return;
  int32_t next = at;
  if (at < last) {
    next = at + 1;
  } else {
    const itemdat_t* shown = entry_of(list->RowAt(static_cast<size_t>(at)));
    // On the last row the cursor stays, unless the row there is missing its entry or disabled;
    // then it goes up one.
    if (at > 0 && (shown == nullptr || !shown->enabled)) next = at - 1;
  }
  list->SetCursorRow(next);
  rebuild(false);
}

// ---- The buy page ----

shop_buy_phase_t::shop_buy_phase_t(shop_menu_t* shop, const item_page_desc_t& contents,
                                   const page_desc_t& desc)
    : shop_menu_phase_t(shop, contents, desc, true) {
  // A virtual call made in the base constructor does not reach this class's separator_end, so the
  // rows are built again here. This precedes finish_construction, which picks the cursor row from
  // the result.
  rebuild(true);  // with this page's separator rule
  finish_construction("sbp_%d_%d");
}

// Moves the enabled rows of the range to its front, with the order inside both halves kept, and
// returns the index of the first disabled one. For off A, on B, on C the range becomes B, C, A and
// the result is begin + 2.
size_t shop_buy_phase_t::separator_end(std::vector<item_row_t>& rows, size_t begin, size_t end) {
  const auto enabled_end =
      std::stable_partition(rows.begin() + static_cast<std::ptrdiff_t>(begin),
                            rows.begin() + static_cast<std::ptrdiff_t>(end),
                            [](item_row_t row) { return row != nullptr && row->enabled; });
  return static_cast<size_t>(enabled_end - rows.begin());
}

bool shop_buy_phase_t::decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2&,
                                   const menu2::GridT&) {
  // The numbers are enabled, price and amount, in that order. A missing one reads as 0, so an
  // entry without a price is refused below.
  const int64_t price = entry.numbers.size() > 1 ? entry.numbers[1] : 0;
  const int64_t owned = entry.numbers.size() > 2 ? entry.numbers[2] : 0;
  if (quantity_window || shop->user == nullptr || item.info == nullptr || price <= 0) {
    system::play_interface_sound("se003");
    return true;
  }
  const int64_t maximum = shop_buy_maximum(shop->user->money, price, item.info->max_count(), owned);
  if (maximum <= 0) {
    system::play_interface_sound("se003");
    return true;
  }
  system::play_interface_sound("se001");
  // The completion runs later and keeps the entry's address, so the entry must stay in place while
  // the window is open.
  const itemdat_t* decided = &entry;
  open_quantity_window(item, price, static_cast<int32_t>(owned), static_cast<int32_t>(maximum),
                       [this, decided](user_t& user, item_id id, int32_t quantity) {
                         apply_trade(user, decided, id, quantity, -1);
                       });
  return true;
}

void shop_buy_phase_t::on_stock_changed(item_id id, const ITEMSTOCK& stock) {
  for (itemdat_t& entry : entries) {
    if (entry.separator != nullptr || id_of(entry.item) != id) continue;
    // The buy page shows the total of the stock, whereas the sell pages show its count.
    if (entry.numbers.size() > 2) entry.numbers[2] = stock.total;
    entry.texts[2] = shop_amount_text(entry.item, stock.total);
  }
}

void shop_buy_phase_t::on_money_changed() {
  const user_t* user = shop->user;
  for (itemdat_t& entry : entries) {
    if (entry.separator != nullptr || user == nullptr) continue;
    // Every entry is judged again, because a change of money can affect any price on the page. The
    // first number repeats the flag and has to follow it.
    entry.enabled = shop_buyable(entry.item, *user, user->stock(id_of(entry.item)).total);
    if (!entry.numbers.empty()) entry.numbers[0] = entry.enabled ? 1 : 0;
  }
  for (size_t row = 0; row < list->GetRowCount(); ++row) {
    menu2::CMenu2Item& item = list->RowAt(row);
    const itemdat_t* entry = entry_of(item);
    if (entry == nullptr || entry->separator != nullptr) continue;
    // The list rows carry their own colours, so changing the entry alone would not show. The row
    // order is left as it is; apply_trade rebuilds it afterwards.
    item.SetColor(entry->enabled ? kEnabledRow : kDisabledRow);
    item.colours[1] = item.colours[0];
  }
  shop_menu_phase_t::on_money_changed();
}

// ---- The sell pages ----

shop_sell_phase_t::shop_sell_phase_t(shop_menu_t* shop, const item_page_desc_t& contents,
                                     const page_desc_t& desc)
    : shop_menu_phase_t(shop, contents, desc, false) {
  finish_construction("ssp_%d_%d");
}

bool shop_sell_phase_t::decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2&,
                                    const menu2::GridT&) {
  const int64_t price = entry.numbers.size() > 1 ? entry.numbers[1] : 0;
  const int64_t free = entry.numbers.size() > 2 ? entry.numbers[2] : 0;
  // The price is not tested here, unlike on the buy page: having nothing free to sell is what
  // refuses the item.
  if (quantity_window || free <= 0) {
    system::play_interface_sound("se003");
    return true;
  }
  system::play_interface_sound("se001");
  const itemdat_t* decided = &entry;
  open_quantity_window(item, price, static_cast<int32_t>(free), static_cast<int32_t>(free),
                       [this, decided](user_t& user, item_id id, int32_t quantity) {
                         apply_trade(user, decided, id, quantity, 1);
                       });
  return true;
}

bool shop_sell_phase_t::belongs_here(const item_t& item) const {
  // Tab 1 takes every item, and an item without a record is accepted on any tab.
  if (tab == 1 || item.info == nullptr) return true;
  if (sell_tab_of_kind(item.info->kind) == tab) return true;
  // An item may belong to a tab other than its kind's, so a temporary entry in sell mode is put to
  // tab_of_item as a second test.
  itemdat_t probe;
  probe.item = item;
  probe.tab_mode = kShopSellPageKind;
  return tab_of_item(probe) == tab;
}

void shop_sell_phase_t::on_stock_changed(item_id id, const ITEMSTOCK& stock) {
  bool removed = false;
  const auto shows_item = [&](item_row_t row) {
    return row != nullptr && row->separator == nullptr && id_of(row->item) == id;
  };
  for (itemdat_t& entry : entries) {
    if (entry.separator != nullptr || id_of(entry.item) != id) continue;
    if (entry.numbers.size() > 2) entry.numbers[2] = stock.count;
    // At zero the old text stays, since the row is removed just below.
    if (stock.count >= 1) entry.texts[2] = std::to_string(stock.count);
  }
  if (stock.count < 1) {
    // Only the rows go; the entry stays in entries, so the address held by the running trade
    // remains good.
    all_rows.erase(std::remove_if(all_rows.begin(), all_rows.end(), shows_item), all_rows.end());
    // Going from the bottom up, an erased row does not shift those still to be checked.
    for (size_t row = list->GetRowCount(); row-- > 0;) {
      if (shows_item(entry_of(list->RowAt(row)))) {
        list->EraseRow(row);
        removed = true;
      }
    }
    if (removed) rebuild(true);
    return;
  }
  const item_t item = resolve_item(id);
  if (!belongs_here(item)) return;
  // all_rows is searched instead of the visible list, so an item hidden by the current selection
  // is not added twice.
  const bool listed = std::any_of(all_rows.begin(), all_rows.end(), shows_item);
  if (listed || !shop_lists_item(item, stock) || shop->user == nullptr) return;
  const itemchoice_t choice{
      item,
      0,
      {shop_sellable(item, *shop->user) ? 1 : 0, shop_sell_price(item), stock.count},
      false};
  entries.push_back(
      shop_make_itemdat(*shop->user, choice, reference_item(*shop->user), kShopSellPageKind));
  // The row points at the entry inside entries, so that container must not move its elements while
  // rows exist.
  list->PushBackRow(make_item_row(&entries.back()));
  rebuild(true);
}

}  // namespace orvane::usual
