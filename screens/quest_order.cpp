// The quest board's dialog, pages and confirmation.
#include "screens/quest_order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_materials.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "media/fonts/d3d_font.h"
#include "menu2/balloon_factories.h"
#include "menu2/menu2_item.h"
#include "menu2/recipe_balloon.h"
#include "modes/button_key.h"
#include "modes/dialog_helpers.h"
#include "modes/dialog_names.h"
#include "modes/interface_sound.h"
#include "modes/wrapped_text.h"
#include "platform/text/sjis_text.h"
#include "screens/quest_accept.h"
#include "screens/row_icon.h"
#include "screens/shop_menu.h"
#include "script/script_vars.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kBackground = 800;
constexpr uint32_t kDeliverImage = 816, kDeliverHoverImage = 822;
// What filter_input returns once it has handled a key itself. Its other result is 0.
constexpr int32_t kQuestOrderTaken = 0x7fff;
// Seconds added to GetSeconds() when a confirmation ends. Until that moment passes, back() does
// not close the board.
constexpr double kInputLock = 0.1;
constexpr D3DCOLOR kRowColour = 0xff734d44, kQuestionColour = 0xff398e90;
constexpr D3DCOLOR kSelectableText = 0xffffffff, kSelectableOutline = 0xff000000;
constexpr D3DCOLOR kGreyText = 0xff606060, kGreyOutline = 0x60a0a0a0;
constexpr uint32_t kQuestionFlags = 0x1001a, kAnswerFlags = 0x10000;

float snap(float v) { return RoundHalfEvenF(v); }

list_layout_t quest_list_layout() { return {323.0f, 12, 0.0f, 34.0f, 14, 764.0f, 81.0f, 360.0f}; }

std::string record_text(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

}  // namespace

// ---- The board ----

quest_order_t::quest_order_t(int32_t argument)
    : book_style_dialog_t(dialog_name(MENUTYPE_QuestOrder), MENUTYPE_QuestOrder, kBackground, 18,
                          {40.0f, 0.0f}),
      argument(argument) {
  // The user is dereferenced without a check here and in the page constructor, so a current user
  // must exist before the board is opened.
  const std::shared_ptr<user_t> user = current_user();
  const auto lists = board_quest_lists(*user);
  const page_key_t first_key{0, 1};
  const tab_def_t backdrop = make_tab_def();
  const tab_images_t first_images = place_tab(0, 811, 817);
  open_page(std::make_shared<quest_order_phase_t>(
      this, page_desc_t{&first_key, &backdrop, &first_images}, lists[1]));
  // The second page and its tab exist just when the second list has quests, so the selections
  // below must cope with tab 2 being absent.
  if (!lists[2].empty()) {
    const page_key_t second_key{0, 2};
    const tab_images_t second_images = place_tab(1, 812, 818);
    open_page(std::make_shared<quest_order_phase_t>(
        this, page_desc_t{&second_key, &backdrop, &second_images}, lists[2]));
  }

  // The first choice the book can select: the page of the current quest (when it lists it), the
  // guild's rank, the page remembered, page 1.
  bool chosen = false;
  // The pages have to be open before this point, because each try selects one of them and reports
  // whether that worked.
  const int32_t current = user->quest_slots[0];
  const questinf_t* quest = find_questinf(current);
  if (quest != nullptr && quest->id == current) {
    select_group_page({0, quest_rank_band(quest->rank)});
    const auto* page = dynamic_cast<quest_order_phase_t*>(current_page().get());
    // Selecting the rank's page is not enough: the page must also list the quest. Otherwise chosen
    // stays false and the guild's rank is tried next.
    chosen = page != nullptr && page->contains_quest(current) && select_group_page({0, page->tab});
  }
  if (!chosen) chosen = select_group_page({0, quest_rank_band(GetScriptVar("GuildRank"))});
  if (!chosen) {
    int32_t remembered = 1;
    const j2b::value_t* state = find_state(kind, "dialog");
    if (state != nullptr && state->get_object() != nullptr) {
      // The stored number is a double. The finite check and the clamp to two billion either way
      // keep the cast inside the int32_t range, since casting a value outside it is undefined.
      if (const double* select = state->find_number("select"); select && std::isfinite(*select))
        remembered = static_cast<int32_t>(std::clamp(*select, -2.0e9, 2.0e9));
    }
    chosen = select_group_page({0, remembered});
  }
  if (!chosen) select_group_page({0, 1});
  layout_tabs({});
  focus_current_page();
  // Set last, because the destructor saves the selected tab just when this is true.
  constructed = true;
}

quest_order_t::~quest_order_t() {
  if (constructed) save_state([this](j2b::value_t& state) { write_selected_tab(state); }, kind);
}

// Both back commands return false whether or not back() closed something, and they never reach the
// base dialog's handling.
bool quest_order_t::on_input(int32_t command) {
  if (command != kEscapeCommand && command != kRightButtonCommand)
    return dialog_t::on_input(command);
  back();
  return false;
}

// The order matters: an open prompt or a further group blocks the command, then an open
// confirmation takes it, and the board itself closes last.
void quest_order_t::back() {
  if (!open_prompts.empty() || groups.size() > 1) return;
  // The page owns the confirmation and cancel() makes it drop that reference. The locked pointer
  // here keeps the object alive until cancel() has returned.
  if (const std::shared_ptr<quest_negotiate_t> open = confirmation.lock()) {
    open->cancel();
    return;
  }
  // If a confirmation closed at 12.0 seconds, back commands up to 12.1 do nothing. This keeps a
  // command that follows right behind the answer from closing the board too.
  if (GetSeconds() > input_lock) close(1);
}

// The returned pointers are borrowed from the book's pages and are good just as long as those
// pages stay open.
std::vector<quest_order_phase_t*> quest_order_t::quest_pages() const {
  std::vector<quest_order_phase_t*> pages;
  for (const std::shared_ptr<bs_phase_t>& page : all_pages())
    if (auto* quest_page = dynamic_cast<quest_order_phase_t*>(page.get()))
      pages.push_back(quest_page);
  return pages;
}

void quest_order_t::go_to_delivery() {
  const std::shared_ptr<user_t> user = current_user();
  const int32_t current = user ? user->quest_slots[0] : 0;
  // Slot value 0 means there is no current quest, and the search is skipped.
  if (current != 0) {
    for (quest_order_phase_t* page : quest_pages()) {
      // find_row also moves that page's cursor to the row, so after the switch the row being asked
      // about is the one under the cursor. Pages are tried in order and the first with a
      // selectable row wins.
      const quest_row_t* row = page->find_row(current);
      if (row == nullptr) continue;
      switch_to_page(page->group, page->tab);
      page->open_confirmation(*row);
      return;
    }
  }
  // Reached when there is no current quest or no page has a selectable row for it. An empty notice
  // text leaves just the refusal sound.
  const std::string notice = btl_text(27, "");
  if (!notice.empty()) add_text_menu(nullptr, notice);
  system::play_interface_sound("se003");
}

// On a shortage or a refusal the board stays open and its result words are left alone. On success
// the words are copied before close. back() closes with the same code 1, so that code does not
// tell a yes from leaving the board.
bool quest_order_t::accept(const questinf_t& quest, bool hand_in) {
  const std::shared_ptr<user_t> user = current_user();
  if (!user) return false;
  const quest_acceptance_t done = accept_quest(*user, quest, hand_in, argument);
  if (done.shortage) {
    system::play_interface_sound("se003");
    add_text_menu(nullptr, btl_text(26, "shortage"));
    return false;
  }
  if (!done.accepted) {
    system::play_interface_sound("se003");
    return false;
  }
  state_words = done.results;
  close(1);
  return true;
}

// ---- The confirmation ----

quest_negotiate_t::quest_negotiate_t(quest_order_phase_t* page, const questinf_t& quest,
                                     bool hand_in)
    : page(page), quest(&quest), hand_in(hand_in) {
  // The menu calls back through a captured this pointer, which is why the destructor has to clear
  // the callback.
  menu = menu2::CMenu2::Create({menu2::kUnset, menu2::kUnset}, {menu2::kUnset, menu2::kUnset},
                               [this](menu2::CMenu2& m, bool decided, const menu2::GridT* cell) {
                                 on_select(m, decided, cell);
                               });
  menu->NewTopGroup();
  menu->SetFontHeight(static_cast<int32_t>(snap(page->S * 20.0f)));
  const std::shared_ptr<user_t> user = current_user();
  if (user) {
    for (const std::string& line : confirmation_lines(*user, quest, hand_in))
      menu->AddItem(
          menu2::CMenu2Item::ConstructColored(line.c_str(), kQuestionFlags, kQuestionColour));
  }
  // The answers carry the values 1 and 0, which on_select reads to tell yes from no. Their
  // position is not used, so the number of question lines above can vary.
  menu->AddItem(menu2::CMenu2Item::Construct(SjisText("はい"), kAnswerFlags, 1));
  menu->AddItem(menu2::CMenu2Item::Construct(SjisText("いいえ"), kAnswerFlags, 0));
  // The last row is the no answer, so confirming at once without moving the cursor declines.
  menu->SetCursorRow(static_cast<int32_t>(menu->GetRowCount()) - 1);
}

quest_negotiate_t::~quest_negotiate_t() {
  // The menu is shared and may outlive this object. Clearing the callback keeps a later selection
  // from reaching a destroyed confirmation.
  if (menu) menu->callbacks.select = nullptr;
}

void quest_negotiate_t::on_select(menu2::CMenu2& m, bool decided, const menu2::GridT* cell) {
  // Calls that are not a decision are ignored without a sound. A decision on a cell without an
  // item gets the refusal sound.
  if (!decided) return;
  const menu2::CMenu2Item* item = cell != nullptr ? m.GetItem(*cell) : nullptr;
  if (item == nullptr) return system::play_interface_sound("se003");
  if (item->value != 0) return agree();
  cancel();
}

void quest_negotiate_t::agree() {
  quest_order_t* board = page->board;
  // The board, the record and the mode are read into locals before the reference is dropped, so
  // the rest needs no member.
  board->input_lock = GetSeconds() + kInputLock;
  const questinf_t& chosen = *quest;
  const bool mode = hand_in;
  // Dropping the page's reference ends this confirmation: nothing of it is touched after.
  const std::shared_ptr<quest_negotiate_t> keep = page->confirmation;
  // The page is free to open a new confirmation even if accept() fails and the board stays open.
  // The local reference keeps this object and its menu alive until the function returns.
  page->confirmation.reset();
  board->accept(chosen, mode);
}

void quest_negotiate_t::cancel() {
  system::play_interface_sound("se002");
  // This must stay the last statement: closing may release the last reference to this object.
  page->close_confirmation();
}

// ---- The pages ----

quest_order_phase_t::quest_order_phase_t(quest_order_t* board, const page_desc_t& desc,
                                         const std::vector<const questinf_t*>& quests)
    : menu_selector_phase_t(
          board, quest_list_layout(), desc,
          [this](const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param) {
            draw_row(menu, param);
          }),
      board(board),
      S(board->scale),
      origin(board->origin) {
  // Sizes are scaled and then cut to whole pixels: 18 at a scale of 1.5 gives a height of 27.
  const auto font = [&](float n) { return GetSharedFont(static_cast<int32_t>(S * n), 1, true); };
  rank_font = font(18);
  level_font = font(18);
  client_font = font(20);
  money_font = font(18);
  title_font = font(18);
  description_font = font(14);
  name_font = font_of_height(static_cast<int32_t>(S * 18.0f));
  reward_grid = make_icon_layout(point(57, 381), S);

  const std::shared_ptr<user_t> user = current_user();
  // List values, row_quads_ and the pointers from row_of all refer to positions in rows, so rows
  // must not be reordered or resized after construction.
  rows.reserve(quests.size());
  for (const questinf_t* quest : quests) rows.push_back(make_quest_row(*user, *quest));
  row_quads_.resize(rows.size());
  std::vector<const quest_row_t*> order;
  for (const quest_row_t& row : rows) order.push_back(&row);
  // Pointers are sorted instead of the rows themselves, so each row keeps its index.
  std::sort(order.begin(), order.end(), quest_row_less);
  for (const quest_row_t* row : order) {
    // The item value is the row's index plus one, leaving 0 to mean no row. If rows[2] sorts to
    // the top, list row 0 holds 3 and row_of turns it back into rows[2].
    const int32_t value = static_cast<int32_t>(row - rows.data()) + 1;
    list->AddItem(menu2::CMenu2Item::ConstructColored(row->name.c_str(), 0, kRowColour, value));
  }

  list->SetCursorRow(0);
  if (const std::optional<size_t> first = quest_row_first(order, GetScriptVar("GuildRank"))) {
    // Scrolling to the last row first means the wanted row is then approached from below, not from
    // the top. Pending passes run after each cursor move, before the scroll that depends on it.
    const int32_t last = static_cast<int32_t>(list->GetRowCount()) - 1;
    list->SetCursorRow(last);
    list->RunPendingPasses();
    list->ScrollToCursor();
    list->SetCursorRow(static_cast<int32_t>(*first));
    list->RunPendingPasses();
    list->ScrollToCursor();
  }

  buttons->buttons.push_back(
      button_t::from_images(button_key(deliver_key_), nullptr, point(890, 240),
                            {kDeliverImage, kDeliverImage, kDeliverHoverImage, kDeliverHoverImage,
                             kDeliverHoverImage, kDeliverHoverImage}));
  // Both filters capture this page and are cleared in the destructor.
  list->callbacks.inputFilter = [this](menu2::CMenu2& menu, menu2::Input_ID id, bool, bool) {
    return synthetic_list_input(buttons.get(), menu, id);
  };
  buttons->on_input = [this](buttons_t&, int32_t id, bool, bool) { return filter_input(id); };
  if (widget && active) menu2::GetMenuRoot()->BringToFront(widget.get());
  // Set at the end, so the destructor stores the scroll and selection just for a page that was
  // fully set up.
  remember_ = true;
}

quest_order_phase_t::~quest_order_phase_t() {
  // The confirmation holds a raw pointer to this page, so the page gives up its reference before
  // anything else is torn down.
  confirmation.reset();
  if (remember_ && list) {
    list->RunPendingPasses();
    const quest_row_t* row = row_of(*list, list->GetCursor().row);
    j2b::value_t state, scroll, select;
    state.reset_type(j2b::type_object);
    scroll.set_number(list->GetScroll().y);
    // The quest id is stored, not the list position, and 0 stands for a cursor on no row.
    select.set_number(row != nullptr ? row->id : 0);
    state.set_member("scroll", scroll);
    state.set_member("select", select);
    char key[64];
    // Each page has its own member in the shared document: group 0, tab 1 is stored as "qop_0_1".
    std::snprintf(key, sizeof key, "qop_%d_%d", group, tab);
    if (const std::shared_ptr<user_t> user = current_user()) {
      std::shared_ptr<j2b::value_t>& document = user->dialog_documents[MENUTYPE_QuestOrder];
      // A missing document, or one that is not an object, is replaced by an empty object.
      // Otherwise the other pages' entries are kept.
      if (!document || document->get_object() == nullptr) {
        document = std::make_shared<j2b::value_t>();
        document->reset_type(j2b::type_object);
      }
      document->set_member(key, state);
    }
  }
  if (buttons) {
    // The button set and the list may still be referenced elsewhere, so this page's icon buttons
    // and callbacks are taken out of them.
    remove_icon_buttons(reward_grid, *buttons);
    buttons->on_input = nullptr;
  }
  if (list) list->callbacks.inputFilter = nullptr;
}

screen_point_t quest_order_phase_t::point(float a, float b) const {
  return {snap(S * a + origin.x), snap(S * b + origin.y)};
}

SharedFont quest_order_phase_t::font_of_height(int32_t height) {
  // Fonts are cached by pixel height. Indexing creates an empty entry, which is filled on first
  // use, so repeated width trials reuse the same font.
  SharedFont& font = name_fonts_[height];
  if (!font) font = GetSharedFont(height, 1, true);
  return font;
}

// Goes from list position to item value to row. Both the position and the value are range-checked,
// so an empty list or an item without a row gives null. The const_cast is needed because RowAt is
// called on a non-const menu.
const quest_row_t* quest_order_phase_t::row_of(const menu2::CMenu2& menu, int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= menu.GetRowCount()) return nullptr;
  const int32_t value = const_cast<menu2::CMenu2&>(menu).RowAt(static_cast<size_t>(row)).value;
  if (value < 1 || static_cast<size_t>(value) > rows.size()) return nullptr;
  return &rows[static_cast<size_t>(value) - 1];
}

// Looks at every row, including those that cannot be selected. find_row skips such rows.
bool quest_order_phase_t::contains_quest(int32_t id) const {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const quest_row_t& row) { return row.id == id; });
}

const quest_row_t* quest_order_phase_t::find_row(int32_t id) {
  for (size_t at = 0; at < list->GetRowCount(); ++at) {
    const quest_row_t* row = row_of(*list, static_cast<int32_t>(at));
    if (row == nullptr || row->id != id || !row->selectable) continue;
    list->SetCursorRow(static_cast<int32_t>(at));
    list->ScrollToCursor();
    return row;
  }
  return nullptr;
}

void quest_order_phase_t::refresh() {
  // Replays the cursor move at the current cell, which rebuilds the detail side from its row.
  if (active && list) on_cursor_moved(*list, list->GetCursor());
}

void quest_order_phase_t::on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell) {
  if (active) menu.dirty |= menu2::kDirtyCursor;
  // A cell without a row leaves the previous quest's details on show.
  if (const quest_row_t* row = row_of(menu, cell.row)) show_quest(*row);
}

void quest_order_phase_t::show_quest(const quest_row_t& row) {
  const questinf_t& quest = *row.quest;
  const imageinf_t* image = find_imageinf(static_cast<uint32_t>(quest.board_image));
  quest_image = image != nullptr ? image_quad_t(image, point(214, 127), S) : image_quad_t();
  rank_text = row.rank_text;
  money = std::to_string(quest.reward_money);
  reliability = std::to_string(quest.reward_reliability);
  title_text = record_text(quest.board_title, sizeof quest.board_title);
  client_text = record_text(quest.board_client, sizeof quest.board_client);
  description = record_text(quest.board_text, sizeof quest.board_text);
  name = row.name;
  level_text.clear();
  // The callback measures the name at each height it is asked about, and the chosen height then
  // picks the font used by draw().
  const int32_t height = quest_name_font_height(name, quest.kind(), S, [&](int32_t h) {
    int32_t width = 0, text_height = 0;
    font_of_height(h)->GetTextExtent(name.c_str(), &width, &text_height);
    return static_cast<float>(width);
  });
  name_font = font_of_height(height);

  // The previous quest may have been a delivery, so its icon and materials button go first. They
  // come back just for another delivery.
  delivery_icon = image_quad_t();
  const auto materials_button = buttons->find(button_key(materials_key_));
  if (materials_button != buttons->end()) buttons->erase(materials_button);
  if (quest.is_delivery()) {
    const item_t item = resolve_item(quest.delivery_item());
    delivery_icon = load_row_icon(item, S);
    place_quad(delivery_icon, point(60, 292));
    show_materials(item);
  }

  const quest_rewards_t rewards = expected_quest_rewards(quest, board->walks);
  if (rewards.level) {
    char level[32];
    // Levels of 0 or below are shown as 1, and a quest without a level keeps the empty text set
    // above.
    std::snprintf(level, sizeof level, "Lv.%d", *rewards.level > 0 ? *rewards.level : 1);
    level_text = level;
  }
  // The old icon buttons are removed while reward_grid still describes them. Only then is the grid
  // laid out for the new rewards and its buttons added.
  remove_icon_buttons(reward_grid, *buttons);
  reward_icons_shown = reward_icons(rewards.items, quest.id);
  std::map<item_id, int32_t, item_order> counts;
  // The layout takes 32-bit counts, so larger ones are capped: 3000000000 becomes 2147483647.
  for (const auto& [item, count] : reward_icons_shown)
    counts[item] = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
  layout_item_icons(reward_grid, counts);
  add_icon_buttons(reward_grid, *buttons, 3);
}

// Resting the pointer over the client's line shows what the item to deliver is made of.
void quest_order_phase_t::show_materials(const item_t& item) {
  const std::vector<item_material_t> own = materials(item);
  // An item without materials gets no hover button.
  if (own.empty()) return;
  recipe_requirements_t requirements;
  for (const item_material_t& need : own) requirements.emplace_back(need.item, need.count);
  // The hit area surrounds the client line that draw() wraps at the same point, 16 font heights
  // wide and one line high. At scale 1 with a zero origin, the text box is 320 by 24 at (76, 282),
  // and the area runs from (36, 276) to (396, 310).
  const float h20 = static_cast<float>(static_cast<int32_t>(S * 20.0f));
  const screen_point_t box = point(76, 282);
  const float width = 16.0f * h20,
              height = static_cast<float>(static_cast<int32_t>(h20 * 1.2f + 0.5f));
  const float left = snap(box.x - 2.0f * h20), top = snap(box.y - 6.0f * S);
  const image_quad_t hit =
      make_solid_quad(left, top, left + snap(width + 2.0f * h20), top + snap(height + 10.0f * S));
  // The same rectangle serves for all six button images. Clicking it does nothing, because
  // on_click acts on id 6 alone among the virtual keys.
  buttons->buttons.push_back(button_t::with_id(button_key(materials_key_), kButtonNotNavigable,
                                               make_recipe_balloon(item, requirements),
                                               {hit, hit, hit, hit, hit, hit}));
}

void quest_order_phase_t::on_select(menu2::CMenu2& menu, bool confirmed, const menu2::GridT* cell) {
  if (!confirmed) return;
  const quest_row_t* row = cell != nullptr ? row_of(menu, cell->row) : nullptr;
  if (row == nullptr || !row->selectable) return system::play_interface_sound("se003");
  decide_quest(*row);
}

void quest_order_phase_t::decide_quest(const quest_row_t& row) { open_confirmation(row); }

bool quest_order_phase_t::open_confirmation(const quest_row_t& row) {
  const std::shared_ptr<user_t> user = current_user();
  // One confirmation at a time: a second request is refused while the page still holds one.
  if (row.quest == nullptr || confirmation || !user) {
    system::play_interface_sound("se003");
    return false;
  }
  // The qualifier is needed because the member function of the same name hides the free one. The
  // row's taken flag picks between taking on and handing in, here and in the confirmation below.
  switch (usual::decide_quest(*user, *row.quest, row.taken)) {
    case quest_decision_t::refused: system::play_interface_sound("se003"); return false;
    case quest_decision_t::already_taken: system::play_interface_sound("se001"); return false;
    case quest_decision_t::shortage:
      board->add_text_menu(nullptr, btl_text(26, "shortage"));
      system::play_interface_sound("se003");
      return false;
    case quest_decision_t::confirm: break;
  }
  system::play_interface_sound("se001");
  confirmation = std::make_shared<quest_negotiate_t>(this, *row.quest, row.taken);
  // The board gets a weak reference, which expires by itself once the page lets the confirmation
  // go.
  board->confirmation = confirmation;
  return true;
}

void quest_order_phase_t::close_confirmation() {
  // When reached through cancel(), the reset below may destroy the calling confirmation, so from
  // here on just the page's own members are used.
  board->input_lock = GetSeconds() + kInputLock;
  confirmation.reset();
  if (list) {
    list->RequestPointer(false, true);
    menu2::GetMenuRoot()->pointerCountdown = 2;
  }
}

void quest_order_phase_t::on_click(bool confirmed, button_t* button) {
  if (button == nullptr) return;
  // Virtual keys end here whatever their id, and reward icons are ignored next. Other buttons,
  // such as the tabs, go on to the base page.
  if (const auto* key = key_as<id_virtual_t>(button->key)) {
    if (confirmed && key->id == 6) board->go_to_delivery();
    return;
  }
  if (key_as<item_icon_t>(button->key) != nullptr) return;
  bs_phase_t::on_click(confirmed, button);
}

int32_t quest_order_phase_t::filter_input(int32_t id) {
  button_t* under = buttons ? buttons->button_under_mouse() : nullptr;
  if (under == nullptr || !list) return 0;
  // Compares the address of the key, not its id, so it matches this page's own deliver key and no
  // other virtual key.
  const bool on_deliver = key_as<id_virtual_t>(under->key) == &deliver_key_;
  const bool on_tab = board->page_of_key(under->key) != nullptr;
  // Left from the deliver button, or down from a tab, takes the pointer back to the list's cursor
  // row. Other keys return 0.
  if ((on_deliver && id == menu2::INPUT_LEFT) || (on_tab && id == menu2::INPUT_DOWN)) {
    list->MovePointerToCursor(false, true);
    return kQuestOrderTaken;
  }
  return 0;
}

// ---- Drawing ----

void quest_order_phase_t::draw_row(const menu2::CMenu2& menu,
                                   const menu2::CMenu2Item::SDrawParam& param) {
  if (param.item == nullptr || param.font == nullptr) return;
  const int32_t value = param.item->value;
  if (value < 1 || static_cast<size_t>(value) > rows.size()) return;
  const size_t index = static_cast<size_t>(value) - 1;
  const quest_row_t& row = rows[index];
  // The text line sits at six tenths of the row's height: y 100 with a height of 34 gives 120.4,
  // rounded to 120.
  const float line = snap(param.y + 0.6f * param.height);
  const float left = param.x;
  place_row_quads(index, {left, line});
  // The icons stand left of the row and the marks may stand out of it: neither is clipped.
  const int32_t level = param.clip != nullptr ? param.clip->level : 0;
  if (param.clip != nullptr) param.clip->Apply(3);
  for (image_quad_t& icon : row_quads_[index].icons) icon.draw(true);
  if (param.clip != nullptr) restore_clip_rect(*param.clip, level);
  const D3DCOLOR colour = row.selectable ? kSelectableText : kGreyText;
  const D3DCOLOR outline = row.selectable ? kSelectableOutline : kGreyOutline;
  if (!row.rank_text.empty())
    draw_text_outlined_rounded(row.rank_text.c_str(), *param.font, left + snap(S * 15.0f), line,
                               {0, 0}, colour, outline);
  draw_text_outlined_rounded(row.name.c_str(), *param.font, left + snap(S * 42.0f), line, {-1, 0},
                             colour, outline);
  // Marks are drawn after the text, so they lie on top of it where they overlap.
  if (param.clip != nullptr) param.clip->Apply(3);
  for (image_quad_t& mark : row_quads_[index].marks) mark.draw(true);
  if (param.clip != nullptr) restore_clip_rect(*param.clip, level);
  (void)menu;
}

void quest_order_phase_t::place_row_quads(size_t index, screen_point_t at) {
  const quest_row_t& row = rows[index];
  row_quads_t& quads = row_quads_[index];
  quads.icons.resize(row.icons.size());
  quads.marks.resize(row.marks.size());
  for (size_t i = 0; i < row.icons.size(); ++i)
    show_mark(quads.icons[i], row.icons[i], S, {at.x - 28.0f * S * static_cast<float>(i), at.y});
  for (size_t i = 0; i < row.marks.size(); ++i) show_mark(quads.marks[i], row.marks[i], S, at);
}

void quest_order_phase_t::draw() {
  // The owner draws the page first, so the images and texts that follow lie over it.
  if (owner != nullptr) owner->draw_phase(*this);
  quest_image.draw(true);
  draw_item_icons(reward_grid);
  delivery_icon.draw(true);
  text_entries_t texts;
  const screen_point_t title = point(44, 60);
  const auto at = [](screen_point_t p) {
    return text_position_t{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
  };
  // Rank and name use the same offsets of 15 and 42 as draw_row, so the heading lines up like a
  // list row.
  add_aligned_text(rank_font, {0, 1}, texts, at({title.x + snap(S * 15.0f), title.y}), rank_text);
  add_aligned_text(name_font, {-1, 1}, texts, at({title.x + snap(S * 42.0f), title.y}), name);
  add_aligned_text(level_font, {1, 1}, texts, at({title.x + snap(S * 336.0f), title.y}),
                   level_text);
  add_aligned_text(title_font, {-1, 1}, texts, at(point(100, 194)), title_text);
  draw_text_entries(texts);
  // The list is reused for the money and reliability texts. Without clearing it, the heading texts
  // would be drawn a second time.
  texts.clear();
  // The boxes are as wide as a number of the font's heights and as high as a number of its line
  // pitches: a longer text loses its last lines rather than running over what lies below.
  const auto wrapped = [&](const SharedFont& font, float size, screen_point_t box, int32_t columns,
                           int32_t lines, const std::string& text) {
    if (!font || text.empty()) return;
    const int32_t left = static_cast<int32_t>(box.x), top = static_cast<int32_t>(box.y);
    // Size 14 at scale 1 gives a height of 14 and a pitch of 17 (16.8 plus 0.5, cut), so the
    // description's 25 columns and 3 lines make a box of 350 by 51.
    const int32_t height = static_cast<int32_t>(S * size);
    const auto pitch = static_cast<int32_t>(static_cast<float>(height) * 1.2f + 0.5f);
    draw_wrapped_text(text, *font, {left, top, left + columns * height, top + lines * pitch});
  };
  wrapped(client_font, 20.0f, point(76, 282), 16, 1, client_text);
  wrapped(description_font, 14.0f, point(44, 212), 25, 3, description);
  add_aligned_text(money_font, {1, 1}, texts, at(point(152, 349)), money);
  add_aligned_text(money_font, {1, 1}, texts, at(point(334, 349)), reliability);
  draw_text_entries(texts);
}

}  // namespace orvane::usual
