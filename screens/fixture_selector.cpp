// The fixture selector's dialog and page.
#include "screens/fixture_selector.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/log.h"
#include "core/utilities.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_icon_names.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/balloon_factories.h"
#include "menu2/cursor_appearance.h"
#include "menu2/frame_appearance.h"
#include "menu2/menu2_item.h"
#include "menu2/shared_font.h"
#include "menu2/widget_utilities.h"
#include "modes/button_key.h"
#include "modes/dialog_names.h"
#include "modes/interface_sound.h"
#include "modes/phase_tags.h"
#include "screens/row_icon.h"
#include "services/guild_hall.h"

namespace orvane::usual {
namespace {

// Runs the fixture selector: a list with sort and filter buttons around it and a detail panel for
// the cursor's row. The page's constructor reads the stored settings, builds the rows once, makes
// the buttons and then the list. A later setting change goes through rebuild_rows, which filters
// again, or arrange_rows, which only sorts again; with a list present both end in on_cursor_moved,
// which updates the detail. List rows carry integer keys that stand for entry pointers, so the
// entries must outlive them. A decide reports the item and ends the phase, and the destructor
// saves the settings.
constexpr uint32_t kFixtureSelectorBackgroundImage = 404;
constexpr uint32_t kFixtureSelectorRareMarkImage = 71;
constexpr int32_t kRowWidth = 33;  // number 4, gap 2, name 20, gap 2, count 5
constexpr uint32_t kGreyFlag = 0x10;
constexpr uint32_t kFixtureSelectorSeparatorFlags = 0x1a;
constexpr uint32_t kSkippedFlag = 0x08, kTopSeparatorFlag = 0x100;
constexpr D3DCOLOR kGreyColour = 0xff606060, kFixtureSelectorSeparatorColour = 0xff4040ff;
constexpr D3DCOLOR kFixtureSelectorCursorColour = 0x604040a0;
constexpr uint32_t kFixtureSelectorNoEntry = 0xffff;
constexpr int32_t kFixtureSelectorTaken = 0x7fff;
constexpr float kIconInset = 1.0f;  // pixels of the icon's picture left out on every side
// NaN stands for "no scroll given", because 0 is a real scroll position. Test it with std::isnan,
// as NaN does not even equal itself.
const float kNoScroll = std::numeric_limits<float>::quiet_NaN();

// Button id, help text, and place: columns 1 to 10 beside the list, then rows 1 to 7 above it.
struct button_def_t {
  int32_t id, text;
};
// The order here is the order on screen, not that of the ids. make_buttons puts its extra gaps at
// positions 2, 6 and 9 of this table, so moving an entry means checking those positions too.
constexpr std::array<button_def_t, 10> kColumnButtons = {{{1, 99},
                                                          {2, 100},
                                                          {3, 101},
                                                          {5, 103},
                                                          {6, 104},
                                                          {4, 102},
                                                          {29, 127},
                                                          {30, 128},
                                                          {31, 129},
                                                          {32, 131}}};
constexpr std::array<button_def_t, 7> kRowButtons = {
    {{7, 105}, {8, 106}, {9, 107}, {10, 108}, {11, 109}, {16, 0}, {12, 110}}};

float r(double v) { return RoundHalfEvenF(static_cast<float>(v)); }

// The size before the canvas scale is applied. On screen the text grows by 70 percent of the
// canvas's growth: at s = 2 this gives 15.3, shown as 30.6 rather than 36.
double list_font_size(double s) { return ((s - 1.0) * 0.7 + 1.0) * 18.0 / s; }

// One zeroed stock shared by every call. Being static, it lets on_cursor_moved hand out its
// address for an item the player has no stock entry for.
const ITEMSTOCK& fixture_selector_no_stock() {
  static const ITEMSTOCK stock{};
  return stock;
}

// Whether the button shows as on for the settings.
bool button_on(int32_t id, int32_t sort, const fixture_filters_t& f, bool pave) {
  // These pairs of id and value mirror the ones in on_button; a change to one side needs the same
  // change to the other, or a button lights up for the wrong setting.
  switch (id) {
    case 1:
    case 2: return sort == id - 1;
    case 3: return f.locate == 0;
    case 4: return f.locate == 1;
    case 5: return f.locate == 2;
    case 6: return f.locate == 3;
    case 7:
    case 8:
    case 9:
    case 10:
    // Ids 7 to 11 stand for styles 0 to 4, so id 9 is on for style 2. Styles 5 and 6 sit on ids 16
    // and 12, outside that run, and need cases of their own.
    case 11: return f.style == id - 7;
    case 12: return f.style == 6;
    case 16: return f.style == 5;
    case 29:
    case 30:
    case 31: return f.color2 == id - 29;
    case 32: return pave;
    default: return false;
  }
}

// How far to move the span [low, high] so that it lies within [least, most]; a span wider than that
// keeps its low end on `least`.
float inward_shift(float low, float high, float least, float most) {
  // Within [0, 100], the span [90, 130] moves by -30. For [-10, 130], which is too wide, the
  // larger of -30 and 10 wins and the low end lands on 0.
  if (high > most) return std::max(most - high, least - low);
  if (low < least) return least - low;
  return 0.0f;
}

// Moves the buttons [first, last) of the set together by the least that brings all of them inside
// the canvas: with the table's picture origins the layout can put a column past the canvas's edge.
void keep_inside(buttons_t& set, size_t first, size_t last, const RECT& canvas) {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (size_t i = first; i < last && i < set.buttons.size(); ++i) {
    const auto [l, t, r, b] = set.buttons[i].bounds();
    // A button whose left bound is NaN does not count towards the span, but it is still moved with
    // the others below.
    if (std::isnan(l)) continue;
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
  }
  // The starting infinities are still in place, so no button was counted and there is no span to
  // move.
  if (left > right) return;
  const float dx =
      inward_shift(left, right, static_cast<float>(canvas.left), static_cast<float>(canvas.right));
  const float dy =
      inward_shift(top, bottom, static_cast<float>(canvas.top), static_cast<float>(canvas.bottom));
  if (dx == 0.0f && dy == 0.0f) return;
  // Every image of every button gets the same shift, so a button's pictures stay on top of each
  // other and the spacing of the group is kept.
  for (size_t i = first; i < last && i < set.buttons.size(); ++i)
    for (image_quad_t& image : set.buttons[i].images)
      place_quad(image, {image.offset_x + dx, image.offset_y + dy});
}

}  // namespace

fixture_layout_t make_fixture_layout(double s, int32_t client_width, int32_t client_height,
                                     const RECT& letterbox) {
  // Sizes are worked out first, then the page is centred, and the remaining places are derived
  // from the list's position, so the order of these steps matters.
  fixture_layout_t l;
  l.list_font.set_size(static_cast<float>(list_font_size(s)));
  const double z1 = l.list_font.size, h1 = l.list_font.line_pitch;
  // Adding 0.5 before the cut rounds to the nearest whole row. At s = 1 and a line pitch of 20,
  // 403.2 / 20 is 20.16, so 20 rows are shown and H is 400.
  const double shown_rows = std::trunc(576.0 * s * 0.7 / (h1 * s) + 0.5);
  // Each of the 33 columns takes half the font size: at s = 1 and size 18 the list is 297 wide.
  const float W = r(z1 * kRowWidth * 0.5 * s), H = r(shown_rows * h1 * s);
  // The whole page's width: the part for the detail plus twice the list's width. The extra growth
  // factor stops at s = 1.75, where it is 1.225.
  const float PW = r(((std::min(s, 1.75) - 1.0) * 0.3 + 1.0) * 281.6 * s + 2.0 * W);
  const float X0 = r((client_width - PW) * 0.5), Y0 = r((client_height - H) * 0.5);
  // The list ends at the page's right edge, X0 + PW.
  l.list_position = {r(X0 + PW - W), Y0};
  l.list_size = {W, H};
  // The height comes from the letterbox, not from the client area: top 60 and bottom 660 put the
  // anchor at 360.
  l.detail_anchor = {r(144.0 * s + X0),
                     r(letterbox.top + (letterbox.bottom - letterbox.top) * 0.5)};
  // Column 4 is where the first gap of the row text begins, and the icon sits 60 percent into its
  // two columns. A change to the widths in fixture_row_text has to be followed here.
  l.icon_offset = {r((4.0 + 2.0 * 0.6) * z1 * 0.5 * s - 10.0 * (s - 1.0)), r(5.0 * s + 0.5 * h1)};
  l.icon_factor = static_cast<float>(0.03 * h1);
  // Column 26 is where the gap after the name begins (4 + 2 + 20), and the mark sits 70 percent
  // into it.
  l.rare_mark_offset = {r((26.0 + 2.0 * 0.7) * z1 * 0.5 * s), r(10.0 * (s - 1.0) + 0.5 * h1)};
  l.rare_mark_scale = static_cast<float>(0.0325 * h1);
  l.row_step = r(36.0 * s);
  l.column_step = r(30.0 * s);
  l.gap = r(10.0 * s);
  // At s = 1 these are 1, 16 and 46, which puts the first column button 58 right of the list and
  // 16 above its top. At s = 2 they are 1.4, 6.4 and 64.4.
  const double d = (s - 1.0) * 0.4 + 1.0, e = 16.0 * d - 16.0 * (s - 1.0), f = 46.0 * d;
  const screen_point_t list = l.list_position;
  l.first_column_button = {r(12.0 * d + list.x + W + f), r(list.y - e)};
  l.first_row_button = {r(list.x - e), r(list.y - f)};
  return l;
}

// ---- The dialog ----

fixture_selector_t::fixture_selector_t(item_id item, int32_t pave)
    : dialog_t(MENUTYPE_FixtureSelector, dialog_name(MENUTYPE_FixtureSelector),
               static_cast<uint32_t>(list_font_size(CanvasScale))) {
  // The phase reports through two state words, 0 for the chosen item and 1 for the pave switch.
  // The second callback already runs inside the phase's constructor.
  auto phase = std::make_shared<main_phase_t<main_phase_tag, fixture_select_phase_t>>(
      this, item, pave, [this](int32_t chosen) { state_words[0] = chosen; },
      [this](bool on) { state_words[1] = on ? 1 : 0; });
  push_phase(phase);
  constructed = true;
}

// ---- The page ----

fixture_select_phase_t::fixture_select_phase_t(dialog_t* owner, item_id item, int32_t pave_given,
                                               item_chosen_t chosen, pave_changed_t changed)
    : phase_t(owner),
      scale(static_cast<float>(CanvasScale)),
      layout(make_fixture_layout(CanvasScale, LaunchSettings.ScreenWidth,
                                 LaunchSettings.ScreenHeight, LetterboxRect)),
      item_chosen(std::move(chosen)),
      pave_changed(std::move(changed)),
      detail(scale, layout.detail_anchor.x, layout.detail_anchor.y) {
  if (owner != nullptr) owner->reset_input();
  detail_font.set_size(18.0f);
  background =
      image_quad_t(find_imageinf(kFixtureSelectorBackgroundImage), layout.detail_anchor, scale);

  pave = pave_given >= 0;
  const std::shared_ptr<user_t> user = current_user();
  // Without a user or a saved document this is null, and read_fixture_settings returns its
  // defaults.
  const j2b::value_t* state =
      user ? user->dialog_documents[MENUTYPE_FixtureSelector].get() : nullptr;
  const fixture_settings_t settings = read_fixture_settings(state, item, pave_given);
  sort = settings.sort;
  filters = settings.filters;
  pave = settings.pave;
  item = settings.item;

  // Filled once here. The list's keys lead to pointers into this vector, so it must not grow or be
  // reordered while the page lives.
  if (user) rows = build_fixture_rows(*user);

  // The buttons first, alone in a new group: the list joins it in front and takes the focus.
  make_buttons();
  buttons->NewTopGroup();
  list = menu2::CMenu2::Create({layout.list_position.x, layout.list_position.y},
                               {layout.list_size.x, layout.list_size.y},
                               [this](menu2::CMenu2& menu, bool decide, const menu2::GridT* cell) {
                                 on_decide(menu, decide, cell);
                               });
  list->callbacks.cursorMoved = [this](menu2::CMenu2& menu, const menu2::GridT& cell) {
    on_cursor_moved(menu, cell);
  };
  list->callbacks.inputFilter = [this](menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                                       bool by_mouse) {
    return on_list_input(menu, id, repeat, by_mouse);
  };
  list->callbacks.frontDraw = [this](const menu2::CMenu2& menu) { draw_page(menu); };
  list->callbacks.itemDraw = [this](const menu2::CMenu2& menu,
                                    const menu2::CMenu2Item::SDrawParam& param) {
    draw_row(menu, param);
  };
  shared_font = GetSharedFont(static_cast<int32_t>(detail_font.pixel_size), 1, true);
  list->SetFontHeight(static_cast<int32_t>(layout.list_font.pixel_size));
  list->SetSnapToCells(true);
  if (auto* cursor = dynamic_cast<menu2::CStandardCursorAppearance*>(list->cursorAppearance.get()))
    cursor->SetColor(kFixtureSelectorCursorColour);
  if (list->frameAppearance) list->frameAppearance->SetOpacity(background_alpha);
  background.set_alpha(background_alpha);

  // The buttons and the list have to exist by now: the call refreshes the button states, and the
  // cursor handler passes the buttons on to the detail.
  rebuild_rows(false, item, false, kNoScroll);
  // When the item asked for is hidden, the filters are loosened in steps: colour first, then
  // placement and type. If its id still does not show up, the old filters come back. Each step
  // lists the rows again, because has_item_row searches the list itself.
  if (item.id != 0 && (filters.locate != 0 || filters.style != 0 || filters.color2 != 0) &&
      !has_item_row(item.id)) {
    const fixture_filters_t before = filters;
    filters.color2 = 0;
    rebuild_rows(false, item, false, kNoScroll);
    if (!has_item_row(item.id)) {
      filters.locate = filters.style = 0;
      rebuild_rows(false, item, false, kNoScroll);
      if (!has_item_row(item.id)) {
        filters = before;
        rebuild_rows(false, item, false, kNoScroll);
      }
    }
  }
  // A scroll position only makes sense for the same list. A remembered {0, 2, 1, 1} does not match
  // an opening with {0, 2, 1, 0}, and the scroll set by the listing above then stands.
  if (settings.remembered &&
      *settings.remembered ==
          std::array<int32_t, 4>{sort, filters.locate, filters.style, filters.color2}) {
    list->SetScroll(0.0f, settings.scroll);
    list->ScrollToCursor();
  }
  // The first value is reported too, so the owner knows the switch's state before anyone presses
  // the button.
  if (pave_changed) pave_changed(pave);
  constructed = true;
}

fixture_select_phase_t::~fixture_select_phase_t() {
  // Saving comes first because it reads the cursor's row and its entry, which are gone once the
  // rows are cleared.
  if (constructed) save_settings();
  detail.clear();
  if (list) {
    // The list's callbacks capture this page, so they are dropped before the rows are cleared and
    // nothing calls back into a page being destroyed.
    list->callbacks = {};
    list->ClearRows();
  }
  if (buttons) buttons->on_click = nullptr;
}

void fixture_select_phase_t::save_settings() {
  // Stays 0 when the cursor is on no row; a row without an entry is saved as 0xffff.
  uint32_t packed = 0;
  float scroll = 0.0f;
  if (list) {
    list->RunPendingPasses();
    scroll = list->GetScroll().y;
    const int32_t row = list->GetCursor().row;
    if (row >= 0 && static_cast<size_t>(row) < list->GetRowCount()) {
      const itemdat_t* entry = entry_of(list->RowAt(static_cast<size_t>(row)));
      packed = entry == nullptr ? kFixtureSelectorNoEntry : entry->item.id;
    }
  }
  const std::shared_ptr<user_t> user = current_user();
  if (!user) return;
  user->dialog_documents[MENUTYPE_FixtureSelector] =
      std::make_shared<j2b::value_t>(write_fixture_settings(sort, filters, pave, scroll, packed));
}

void fixture_select_phase_t::end(int32_t value) {
  // Ending with 0 means leaving without a choice, so the reported item goes back to 0. on_decide
  // ends with 1 to keep the item it has just reported.
  if (value == 0 && item_chosen) item_chosen(0);
  phase_t::end(value);
}

// ---- Buttons ----

void fixture_select_phase_t::make_buttons() {
  buttons = buttons_t::create(
      [this](buttons_t&, bool pressed, button_t* pushed) { on_button(pressed, pushed); });
  buttons->on_input = [this](buttons_t&, int32_t id, bool repeat, bool by_mouse) {
    return on_buttons_input(id, repeat, by_mouse);
  };
  const auto add = [&](const button_def_t& def, screen_point_t at) {
    // There is one key per id, kept in button_keys; button() uses the same key to find the button
    // again.
    const btndata_t& key = button_keys.try_emplace(def.id, def.id).first->second;
    // A button's pictures are numbered from its id in steps of 40: id 5 uses images 5, 45, 85 and
    // 125.
    const uint32_t image = static_cast<uint32_t>(def.id);
    buttons->buttons.push_back(button_t::from_images(
        button_key(key), make_text_balloon(btl_text(static_cast<uint32_t>(def.text), "")), at,
        {image, image + 40, image + 80, image + 120, 0, 0}));
  };
  screen_point_t at = layout.first_column_button;
  for (size_t column = 0; column < kColumnButtons.size(); ++column) {
    if (column > 0) {
      // With a step of 30 and a gap of 10, the column buttons lie at 0, 30, 70, 100, 130, 160,
      // 200, 230, 260 and 320 below the first. The gaps set the sort, placement, colour and pave
      // groups apart.
      float next = at.y + layout.column_step;
      if (column == 2 || column == 6) next += layout.gap;
      if (column == 9) next += 3.0f * layout.gap;
      at.y = r(next);
    }
    add(kColumnButtons[column], at);
  }
  at = layout.first_row_button;
  for (size_t row = 0; row < kRowButtons.size(); ++row) {
    if (row > 0) at.x = r(at.x + layout.row_step);
    add(kRowButtons[row], at);
  }
  // Column and row are moved inside separately, so a shift of one does not drag the other along.
  // The ranges rely on the column buttons having been added first.
  keep_inside(*buttons, 0, kColumnButtons.size(), LetterboxRect);
  keep_inside(*buttons, kColumnButtons.size(), buttons->buttons.size(), LetterboxRect);
}

// Returns null when the buttons do not exist yet, the id was not made or the set does not hold it,
// so callers have to check the result.
button_t* fixture_select_phase_t::button(int32_t id) {
  if (!buttons) return nullptr;
  const auto key = button_keys.find(id);
  if (key == button_keys.end()) return nullptr;
  const auto found = buttons->find(button_key(key->second));
  return found != buttons->end() ? &*found : nullptr;
}

void fixture_select_phase_t::refresh_filter_buttons() {
  for (const auto& [id, key] : button_keys) {
    // The sort buttons are left to arrange_rows, which sets them each time it applies an order.
    if (id == 1 || id == 2) continue;
    if (button_t* b = button(id)) b->selected = button_on(id, sort, filters, pave) ? 1 : 0;
  }
  if (button_t* b = button(32)) {
    b->balloon = make_text_balloon(btl_text(pave ? 132 : 131, ""));
    // Only the button is disabled for other type filters; pave keeps its value and shows again
    // when the switch becomes usable.
    b->enabled = pave_enabled(filters) ? 1 : 0;
  }
}

void fixture_select_phase_t::on_button(bool pressed, button_t* pushed) {
  if (!pressed || pushed == nullptr) return;
  const btndata_t* key = key_as<btndata_t>(pushed->key);
  if (key == nullptr) return system::play_interface_sound("se003");
  const int32_t id = key->id;
  switch (id) {
    case 1:
    case 2: set_sort(id - 1); break;
    case 3: set_locate(0); break;
    case 4: set_locate(1); break;
    case 5: set_locate(2); break;
    case 6: set_locate(3); break;
    case 7: set_style(0); break;
    case 8:
    case 9:
    case 10:
    case 11:
      if (filters.style != id - 7) {
        // Both fields change before the single rebuild, so the list is not filled once with the
        // new type and the old placement.
        filters.style = id - 7;
        filters.locate = 0;
        rebuild_rows(true, item_id{}, false, kNoScroll);
      }
      break;
    case 12:
    case 16: {
      const int32_t style = id == 12 ? 6 : 5;
      // Unlike ids 8 to 11, these two keep the placement filter.
      if (filters.style != style) {
        filters.style = style;
        rebuild_rows(true, item_id{}, false, kNoScroll);
      }
      break;
    }
    case 29:
    case 30:
    case 31: set_color(id - 29); break;
    // refresh_filter_buttons keeps selected equal to pave, so a button showing off asks for on.
    case 32: set_pave(pushed->selected == 0); break;
    default: return system::play_interface_sound("se003");
  }
  // Reached by every known id, so the sound also plays when the setting was already in force.
  system::play_interface_sound("se001");
}

bool fixture_select_phase_t::set_sort(int32_t n) {
  if (sort == n) return false;
  sort = n;
  // A new order leaves the set of rows as it is, so the filter step of rebuild_rows is not needed.
  arrange_rows(true, item_id{}, false, kNoScroll);
  return true;
}

bool fixture_select_phase_t::set_filter(int32_t& field, int32_t n) {
  if (field == n) return false;
  // field refers to a member of filters, so it has to be set before rebuild_rows reads them.
  field = n;
  rebuild_rows(true, item_id{}, false, kNoScroll);
  return true;
}

bool fixture_select_phase_t::set_locate(int32_t n) { return set_filter(filters.locate, n); }

bool fixture_select_phase_t::set_style(int32_t n) {
  // The placement is cleared before set_filter runs, so its one rebuild takes in both changes.
  if (filters.style != n && n >= 1 && n <= 4) filters.locate = 0;
  return set_filter(filters.style, n);
}

bool fixture_select_phase_t::set_color(int32_t n) { return set_filter(filters.color2, n); }

bool fixture_select_phase_t::set_pave(bool on) {
  if (on == pave || !pave_enabled(filters)) return false;
  pave = on;
  // No row depends on pave. The rebuild renews the button's state and text, and immediate picks
  // ScrollIntoView instead of ScrollNear for the cursor row.
  rebuild_rows(true, item_id{}, true, kNoScroll);
  if (pave_changed) pave_changed(pave);
  return true;
}

// ---- Rows ----

int32_t fixture_select_phase_t::key_of(const itemdat_t* entry) {
  if (entry == nullptr) return 0;
  // Keys start at 1, as 0 means no entry. The first entry gets 1 and the next 2, while an entry
  // seen before keeps its key, so keyed_[key - 1] is always the entry of that key.
  const auto [at, added] = keys_.try_emplace(entry, static_cast<int32_t>(keyed_.size() + 1));
  if (added) keyed_.push_back(entry);
  return at->second;
}

const itemdat_t* fixture_select_phase_t::entry_of(const menu2::CMenu2Item& row) const {
  const int32_t key = row.value;
  // Key 0 and keys beyond the table both give null, so callers treat them as a row without an
  // entry.
  return key >= 1 && static_cast<size_t>(key) <= keyed_.size() ? keyed_[key - 1] : nullptr;
}

menu2::CMenu2Item fixture_select_phase_t::make_row(const itemdat_t* entry) {
  if (entry != nullptr && entry->separator != nullptr) {
    const std::string label(entry->separator->label());
    return menu2::CMenu2Item::ConstructColored(label.c_str(), kFixtureSelectorSeparatorFlags,
                                               kFixtureSelectorSeparatorColour, key_of(entry));
  }
  // A null entry becomes an empty row with key 0.
  const std::string text = entry != nullptr ? entry->texts[0] : std::string();
  if (entry != nullptr && !entry->enabled)
    return menu2::CMenu2Item::ConstructColored(text.c_str(), kGreyFlag, kGreyColour, key_of(entry));
  return menu2::CMenu2Item::Construct(text.c_str(), 0, key_of(entry));
}

bool fixture_select_phase_t::has_item_row(int16_t id) const {
  if (!list) return false;
  for (const menu2::CMenu2Item& row : *list) {
    const itemdat_t* entry = entry_of(row);
    // Only the id is compared, as in the loosest pass of fixture_cursor_row, so another style or
    // plus level of the item counts as shown.
    if (entry != nullptr && entry->separator == nullptr && id_of(entry->item).id == id) return true;
  }
  return false;
}

// The cursor row's item; -1 for a row without entry, none without a cursor row. A separator
// stands for the row after it when asked.
item_id fixture_select_phase_t::cursor_item(bool skip_separator) {
  const int32_t row = list->GetCursor().row;
  const size_t count = list->GetRowCount();
  if (row < 0 || static_cast<size_t>(row) >= count) return item_id{};
  const itemdat_t* entry = entry_of(list->RowAt(static_cast<size_t>(row)));
  // The bound on the next row keeps a separator at the very end from reading past the list.
  if (skip_separator && entry != nullptr && entry->separator != nullptr &&
      static_cast<size_t>(row) + 1 < count)
    entry = entry_of(list->RowAt(static_cast<size_t>(row) + 1));
  // Not an empty id, because arrange_rows takes id 0 as a request to go to the top.
  if (entry == nullptr) return item_id::from_bits(0xffffffffu);
  return id_of(entry->item);
}

// Without an item given, the cursor row's; without a scroll given, the list's.
void fixture_select_phase_t::keep_cursor_place(bool skip_separator, item_id& item, float& scroll) {
  if (item.id == 0) item = cursor_item(skip_separator);
  if (std::isnan(scroll)) {
    list->RunPendingPasses();
    scroll = list->GetScroll().y;
  }
}

void fixture_select_phase_t::rebuild_rows(bool keep_cursor, item_id item, bool immediate,
                                          float scroll) {
  refresh_filter_buttons();
  if (!list) {
    detail.clear();
    return;
  }
  // The place has to be read before ClearRows takes the cursor's row away. arrange_rows below then
  // gets the finished item and scroll and must not read them again from the new list.
  if (keep_cursor) keep_cursor_place(false, item, scroll);
  list->ClearRows();
  // The loop has to go by reference: make_row registers the entry's address, and a copy would be
  // gone after the turn.
  for (const fixture_row_t& row : rows)
    if (fixture_row_listed(row, filters)) list->PushBackRow(make_row(&row));
  arrange_rows(false, item, immediate, scroll);
}

void fixture_select_phase_t::arrange_rows(bool keep_cursor, item_id item, bool immediate,
                                          float scroll) {
  if (button_t* b = button(1)) b->selected = sort == 0 ? 1 : 0;
  if (button_t* b = button(2)) b->selected = sort == 1 ? 1 : 0;
  if (!list) {
    detail.clear();
    return;
  }
  // A separator has no fixed place in the new order, so the item below it is followed instead.
  if (keep_cursor) keep_cursor_place(true, item, scroll);
  std::vector<item_row_t> shown;
  // The rows are taken from the list itself, so what the filters left is what gets sorted, and old
  // separators come along to be dropped in arrange_fixture_rows.
  for (const menu2::CMenu2Item& row : *list) shown.push_back(entry_of(row));
  const bool separator_on_top =
      arrange_fixture_rows(shown, sort == 1, separators, separator_rows());
  list->ClearRows();
  for (item_row_t row : shown) list->PushBackRow(make_row(row));
  int32_t first_item_row = 0;
  if (separator_on_top) {
    menu2::CMenu2Item& top = list->RowAt(0);
    // The separator's flags 0x1a become 0x112. Row 0 exists here, because separator_on_top is only
    // true for a list with rows.
    top.SetFlags((top.flags & ~kSkippedFlag) | kTopSeparatorFlag);
    first_item_row = 1;
  }
  const int32_t column = list->GetCursor().column;
  const std::optional<size_t> found = fixture_cursor_row(shown, item);
  // An id that is not listed still gives row 0. With no rows at all nothing is found and neither
  // branch runs.
  if (item.id != 0 && found) {
    const int32_t row = static_cast<int32_t>(*found);
    list->SetCursor({column, row});
    if (!std::isnan(scroll)) list->SetScroll(0.0f, scroll);
    // The first item's row scrolls fully to the top, so that a separator above it is visible as
    // well; this overrides the scroll just set.
    if (row == first_item_row) {
      list->SetScroll(0.0f, 0.0f);
    } else if (immediate) {
      list->ScrollIntoView({column, row});
    } else {
      list->ScrollNear({column, row}, 0.25f);
    }
  } else if (item.id == 0) {
    list->SetCursor({column, first_item_row});
    list->SetScroll(0.0f, 0.0f);
  }
  // Called directly so that the detail follows the item now under the cursor, even when the
  // cursor's row number is the same as before.
  on_cursor_moved(*list, list->GetCursor());
}

// ---- Input ----

void fixture_select_phase_t::move_pointer_to_nearest(bool row_buttons) {
  const POINT at = get_mouse_position();
  button_t* best = nullptr;
  float best_distance = std::numeric_limits<float>::infinity();
  for (const auto& [id, key] : button_keys) {
    const bool row_button = id >= 7 && id <= 12;
    if (row_button != row_buttons) continue;
    button_t* b = button(id);
    // Disabled buttons are passed over, such as the pave switch while the type filter rules it
    // out.
    if (b == nullptr || b->enabled == 0) continue;
    const button_t::nearest_t nearest =
        b->nearest_point(static_cast<float>(at.x), static_cast<float>(at.y));
    if (nearest.distance < best_distance) {
      best_distance = nearest.distance;
      best = b;
    }
  }
  // When no enabled button of the group was found, the pointer goes to button 7 or 1.
  if (best == nullptr) best = button(row_buttons ? 7 : 1);
  if (best != nullptr) best->move_pointer_to(false, true);
}

int32_t fixture_select_phase_t::on_buttons_input(int32_t id, bool, bool by_mouse) {
  const button_t* under = buttons ? buttons->button_under_mouse() : nullptr;
  const btndata_t* key = under != nullptr ? key_as<btndata_t>(under->key) : nullptr;
  const int32_t over = key != nullptr ? key->id : 0;
  // Down from the buttons above the list, left from those beside it and the two widget keys lead
  // to the list. With no button under the mouse, over is 0 and only the widget keys count.
  const bool consumed = (id == menu2::INPUT_DOWN && over >= 7 && over <= 12) ||
                        (id == menu2::INPUT_LEFT && ((over >= 1 && over <= 6) || over >= 13)) ||
                        id == menu2::INPUT_NEXT_WIDGET || id == menu2::INPUT_PREV_WIDGET;
  if (!consumed) return 0;
  // Input from the mouse is taken as well, but the pointer stays where the player put it.
  if (!by_mouse && list) list->RequestPointer(false, false);
  return kFixtureSelectorTaken;
}

menu2::Input_ID fixture_select_phase_t::on_list_input(menu2::CMenu2& menu, menu2::Input_ID id, bool,
                                                      bool by_mouse) {
  const auto taken = static_cast<menu2::Input_ID>(kFixtureSelectorTaken);
  if (id == menu2::INPUT_NEXT_WIDGET || id == menu2::INPUT_PREV_WIDGET) {
    if (!by_mouse && buttons) buttons->RequestPointer(false, false);
    return taken;
  }
  // From here on only input that did not come from the mouse may carry the pointer over to the
  // buttons.
  if (by_mouse) return static_cast<menu2::Input_ID>(0);
  // Only on row 0 does up leave the list; on other rows 0 is returned and the input is not taken
  // here.
  if (id == menu2::INPUT_UP && menu.GetCursor().row == 0) {
    move_pointer_to_nearest(true);
    return taken;
  }
  if (id == menu2::INPUT_RIGHT) {
    move_pointer_to_nearest(false);
    return taken;
  }
  return static_cast<menu2::Input_ID>(0);
}

void fixture_select_phase_t::on_decide(menu2::CMenu2& menu, bool pressed,
                                       const menu2::GridT* cell) {
  if (!pressed) return;
  if (cell == nullptr || cell->row < 0 || static_cast<size_t>(cell->row) >= menu.GetRowCount())
    return system::play_interface_sound("se003");
  // The reported item is cleared first, so a decide on a separator, which returns below with the
  // page still open, leaves 0 rather than an earlier item.
  if (item_chosen) item_chosen(0);
  const itemdat_t* entry = entry_of(menu.RowAt(static_cast<size_t>(cell->row)));
  if (entry != nullptr && entry->separator != nullptr) return;
  if (item_chosen)
    item_chosen(entry != nullptr ? static_cast<int32_t>(entry->item.id) : kFixtureSelectorNoEntry);
  // The value must not be 0, or end would wipe the item reported just above.
  end(1);
}

void fixture_select_phase_t::on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell) {
  const itemdat_t* entry = nullptr;
  if (cell.row >= 0 && static_cast<size_t>(cell.row) < menu.GetRowCount())
    entry = entry_of(menu.RowAt(static_cast<size_t>(cell.row)));
  if (entry == nullptr || entry->separator != nullptr) {
    detail.clear();
    return;
  }
  // The cast holds because separators have been turned away above and the other entries point into
  // rows, whose elements are fixture_row_t.
  const auto* row = static_cast<const fixture_row_t*>(entry);
  const std::shared_ptr<user_t> user = current_user();
  const ITEMSTOCK* stock = &fixture_selector_no_stock();
  if (user) {
    const auto found = user->items.find(id_of(row->item));
    // This points into the user's own stock; the shared pointer held in this function keeps it
    // valid through the call below.
    if (found != user->items.end()) stock = &found->second;
  }
  detail.set_item(row->item, stock, buttons, row->owned);
  GuildHallServices().SetHeldItem(static_cast<int32_t>(row->item.id));
}

// ---- Drawing ----

void fixture_select_phase_t::draw_row(const menu2::CMenu2& menu,
                                      const menu2::CMenu2Item::SDrawParam& param) {
  const itemdat_t* found = param.item != nullptr ? entry_of(*param.item) : nullptr;
  if (found != nullptr) {
    // The page's own entries: their quads are made on first draw and kept.
    auto& entry = const_cast<itemdat_t&>(*found);
    if (entry.separator != nullptr || entry.item.info == nullptr) {
      // Separators and items without a record have no picture, so quads from an earlier draw are
      // emptied.
      entry.icon = image_quad_t();
      entry.rare_mark = image_quad_t();
    } else {
      const screen_point_t cell{param.x, param.y};
      if (id_of(entry.item).style == 1) {
        show_mark(entry.rare_mark, kFixtureSelectorRareMarkImage, layout.rare_mark_scale * scale,
                  {cell.x + layout.rare_mark_offset.x, cell.y + layout.rare_mark_offset.y});
        entry.rare_mark.draw(true);
      } else {
        entry.rare_mark = image_quad_t();
      }
      image_quad_t& icon = row_icon_of(entry, layout.icon_factor * scale, kIconInset);
      // The quad is kept between draws while its cell moves with scrolling, so it is placed anew
      // each time.
      place_quad(icon, {cell.x + layout.icon_offset.x, cell.y + layout.icon_offset.y});
      icon.draw(true);
    }
  }
  // The row's text comes last and so lies over the icon and the rare mark.
  menu2::CDefaultDraw{}(menu, param);
}

void fixture_select_phase_t::draw_page(const menu2::CMenu2&) {
  // The background goes first, since the detail is drawn on top of it.
  background.draw(true);
  detail.draw();
}

}  // namespace orvane::usual
