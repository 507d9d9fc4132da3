// The room browser's page: layout, the grid of rooms with its fill order and placeholders, the
// window of five sheets around the page shown, paging, the sort menu, the move arrows, favourite
// marks, the cells' balloons and the hand-over of what the workers fetched.
#include "online/room_selector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/canvas.h"
#include "core/utilities.h"
#include "core/value.h"
#include "gamedata/player/user.h"
#include "gamedata/race_tables.h"
#include "media/fonts/d3d_font.h"
#include "media/graphic/render_guards.h"
#include "menu2/balloon_factories.h"
#include "menu2/image_source.h"
#include "modes/dialog_names.h"
#include "modes/dialog_text.h"
#include "modes/input_snapshot.h"
#include "modes/interface_sound.h"
#include "modes/phase_tags.h"
#include "online/room_cells.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"

namespace orvane::usual {

namespace {

// Runs the room browser's page over a window of five sheets whose middle slot is the page shown.
// show_page shifts the window and queues the sheets it lacks to the workers; hand_over, called on
// each tick, takes over what they loaded, and fill_grid turns the middle sheet into cells,
// thumbnails and favourite marks. The grid, sort menu, arrows and marks report clicks and keys to
// the phase, which answers by moving the page, changing the sort, toggling a favourite or ending
// with the picked room. The sheet slots are changed under WorkerLock, because the workers share
// the sheets.
constexpr uint32_t kFrameImage = 900;
constexpr uint32_t kCellImage = 901;
constexpr uint32_t kArrowImage = 902;
constexpr uintptr_t kPreviousKey = 1;
constexpr uintptr_t kNextKey = 2;
constexpr D3DCOLOR kCurrentSortColour = 0xff398e90;
constexpr double kCloseGuardSeconds = 0.25;
constexpr float kPointerShare = 0.825f;
// An input filter returns kPass to let the widget act on the input and kSwallow when it has been
// used up; on_page_input returns the same two values as plain numbers.
constexpr menu2::Input_ID kPass = static_cast<menu2::Input_ID>(0);
constexpr menu2::Input_ID kSwallow = static_cast<menu2::Input_ID>(-1);

float rounded(float value) { return RoundHalfEvenF(value); }

std::string ui_text(int32_t number, const char* fallback) { return btl_text(number, fallback); }

// Mode 2 takes label 83 and help text 89. The help texts start at 87, so the labels have the
// numbers 81 to 86, enough for six modes.
std::string sort_label(int32_t mode) { return ui_text(81 + mode, online::SortQueryValue(mode)); }
std::string sort_help(int32_t mode) { return ui_text(87 + mode, ""); }

bool is_previous_page(int32_t input) {
  return input == menu2::INPUT_PAGE_UP || input == menu2::INPUT_PAGE_UP_SHIFT ||
         input == menu2::INPUT_WHEEL_UP;
}
bool is_next_page(int32_t input) {
  return input == menu2::INPUT_PAGE_DOWN || input == menu2::INPUT_PAGE_DOWN_SHIFT ||
         input == menu2::INPUT_WHEEL_DOWN;
}

// Held alone, the fourth mouse button (which also turns pages) keeps a decide from picking a room.
bool fourth_mouse_button_alone() {
  const input_snapshot_t held = input_snapshot_t::capture();
  return held.down(kMouseInputs, 3) && !held.down(kMouseInputs, 0);
}

std::array<uint32_t, 6> favorite_images() { return {905, 903, 906, 904, 906, 904}; }

BalloonFactory favorite_balloon(bool marked) {
  return make_text_balloon(ui_text(marked ? 94 : 93, ""));
}

}  // namespace

// Rooms fill blocks of two columns by four rows, left to right and then down; the next eight go
// into the block to the right. Index 5 is column 1, row 2; index 11 is column 3, row 1.
menu2::GridT room_selector_phase_t::cell_of(int32_t index) {
  const int32_t column = index % 2 + 2 * (index / 8);
  const int32_t row = (index % 8) / 2;
  return {column, row};
}

// The inverse of cell_of, found by search. A cell that holds only a placeholder gives -1, just as
// a cell outside the grid does, so callers need no second check for an empty one.
int32_t room_selector_phase_t::index_at(menu2::GridT cell) const {
  for (int32_t i = 0; i < kRows * kColumns; ++i) {
    if (cell_of(i) == cell) return cells[i].item ? i : -1;
  }
  return -1;
}

// The order of the steps matters: restore_state writes the sort mode into the workers, so they are
// created before it, and show_page uses the grid, the arrows and the marks, so it comes last.
room_selector_phase_t::room_selector_phase_t(room_selector_t* selector, bool restore)
    : buttonable_phase_t(selector),
      selector(selector),
      picked(selector->result_callback()),
      scale(static_cast<float>(CanvasScale)) {
  const auto s = [this](float v) { return rounded(v * scale); };
  const imageinf_t* frame_record = find_imageinf(kFrameImage);
  frame_x = static_cast<float>(LetterboxRect.left);
  frame_y = static_cast<float>(LetterboxRect.top);
  if (frame_record) {
    // The frame is placed at the origin first only to measure its height, which then sets it on
    // the letterbox's bottom edge: with the bottom at 720 and a height of 500, frame_y becomes
    // 220. NaN bounds leave it at the top.
    frame.assign_image(frame_record, {0.0f, 0.0f}, scale);
    const auto bounds = frame.bounds();
    if (!std::isnan(bounds[3])) {
      const float height = bounds[3] - bounds[1];
      frame_y = static_cast<float>(LetterboxRect.bottom) - height;
    }
    frame.assign_image(frame_record, {frame_x, frame_y}, scale);
    const auto placed = frame.bounds();
    if (!std::isnan(placed[0])) {
      // Corrects any difference between the corner asked for and the corner obtained: asked for 8
      // and placed at 10, the offset is -2.
      frame.offset_x = frame_x - placed[0];
      frame.offset_y = frame_y - placed[1];
    }
  }
  grid_position = {frame_x + s(152), frame_y + s(40)};
  cell_width = s(180);
  cell_height = s(110);
  // The thumbnail box takes 0.8 of the cell's height at 16:9. At scale 1 that is 88 high and about
  // 156 wide, inside a cell of 180 by 110.
  box_height = 0.8f * 110.0f * scale;
  box_width = box_height * 1024.0f / 576.0f;
  cell_font = GetSharedFont(static_cast<int32_t>(s(14)), kInterfaceFaceGothic, true);
  label_font = GetSharedFont(static_cast<int32_t>(s(32)), kInterfaceFaceGothic, true);

  workers = std::make_unique<online::RoomWorkers>(box_width, box_height);
  restore_state(restore);
  online::TheRoomListCache().Clear();
  build_grid();
  build_sort_menu(false);
  build_buttons();
  // The restored page is passed as an argument while `page` becomes -1, which tells show_page that
  // no sheet of the window can be kept.
  const int32_t first = page;
  page = -1;
  show_page(first);
  built = true;
}

// The state is saved first, while page and sort_mode still stand. The callbacks go next: they hold
// a plain pointer to this phase, and a widget that lives on must not call through it.
room_selector_phase_t::~room_selector_phase_t() {
  if (built) save_state();
  buttons->on_click = nullptr;
  buttons->on_input = nullptr;
  buttons->on_hover_changed = nullptr;
  if (favorite_buttons) {
    favorite_buttons->on_click = nullptr;
    favorite_buttons->on_input = nullptr;
    favorite_buttons->on_hover_changed = nullptr;
  }
  if (grid) grid->callbacks = {};
  if (sort_menu) sort_menu->callbacks = {};
  // The stop: the sheets go, the list cache is cleared, then the threads end and are joined.
  {
    std::lock_guard hold(online::WorkerLock());
    for (auto& sheet : sheets) sheet.reset();
  }
  for (cell_view_t& view : cells) view = cell_view_t{};
  online::TheRoomListCache().Clear();
  // The jobs were made with a plain pointer to the workers, so the page gives up its references to
  // them before the workers go.
  pending_favorites.clear();
  if (workers) workers->stop();
  workers.reset();
}

// The sort mode is restored every time, the page only when `restore` is set. Without a saved value
// each keeps its present setting.
void room_selector_phase_t::restore_state(bool restore) {
  const auto number_of = [this](const char* key) -> const double* {
    const j2b::value_t* value = selector->find_state(MENUTYPE_RoomSelector, key);
    return value ? value->get_number() : nullptr;
  };
  if (const double* mode = number_of("refine2")) {
    // The number is clamped before the cast, since converting a double outside the range of
    // int32_t is undefined. An infinite or NaN value gives mode 0.
    sort_mode = std::isfinite(*mode)
                    ? online::SortModeOf(static_cast<int32_t>(std::clamp(*mode, -1.0, 1000.0)))
                    : 0;
  }
  if (const double* saved = number_of("sheet"); restore && saved && std::isfinite(*saved)) {
    page = static_cast<int32_t>(std::clamp(*saved, 0.0, 1000000.0));
  }
  std::lock_guard hold(online::WorkerLock());
  workers->sort_mode = sort_mode;
}

void room_selector_phase_t::save_state() {
  const std::shared_ptr<user_t> user = current_user();
  if (!user) return;
  // A reference into the user's documents, so that a document created below is stored there. An
  // existing object is kept and only its two members are set; anything else is replaced by a new
  // object.
  std::shared_ptr<j2b::value_t>& document = user->dialog_documents[MENUTYPE_RoomSelector];
  if (!document || document->get_object() == nullptr) {
    document = std::make_shared<j2b::value_t>();
    document->reset_type(j2b::type_object);
  }
  j2b::value_t refine;
  refine.set_int(sort_mode);
  document->set_member("refine2", refine);
  j2b::value_t sheet;
  sheet.set_int(page);
  document->set_member("sheet", sheet);
}

// Layout.

void room_selector_phase_t::build_grid() {
  grid = menu2::CMenu2::Create(grid_position, {cell_width * kColumns, cell_height * kRows},
                               [this](menu2::CMenu2&, bool decide, const menu2::GridT* cell) {
                                 on_grid_select(decide, cell);
                               });
  grid->SetFontHeight(static_cast<int32_t>(rounded(14 * scale)));
  grid->SetCellSize(cell_width, cell_height);
  grid->SetFrameShown(false);
  grid->SetArrowsShown(false);
  grid->SetScrollBarsShown(false);
  grid->SetColumnCount(kColumns);
  // The callbacks capture this phase, which is why the destructor empties them.
  grid->callbacks.inputFilter = [this](menu2::CMenu2&, menu2::Input_ID input, bool, bool) {
    return on_grid_input(input);
  };
  grid->callbacks.itemDraw = [this](const menu2::CMenu2&,
                                    const menu2::CMenu2Item::SDrawParam& item) { draw_cell(item); };
  // The pointer is over a cell only in its upper part: the favourite mark sits below.
  grid->callbacks.hitTest = [](const menu2::CMenu2&, const menu2::GridT&,
                               const menu2::CellRect& rect, const D3DXVECTOR2& point) {
    // At scale 1, with a cell 110 high, the pointer counts as over the cell down to 90.75 below
    // its top.
    return point.y - rect.top < (rect.bottom - rect.top) * kPointerShare;
  };
  grid->callbacks.balloon = [this](const menu2::CMenu2&,
                                   const menu2::CMenu2Item::SBalloonParam& params) {
    return show_balloon(params);
  };
  // Gives every cell an item, which fill_grid later looks up and fills in.
  show_placeholders();
}

// The menu is built anew for each change between its two forms: closed, it holds one item with the
// current mode; open, it lists all modes with the current one coloured.
void room_selector_phase_t::build_sort_menu(bool open) {
  if (sort_menu) sort_menu->callbacks = {};
  sort_menu = menu2::CMenu2::Create({rounded(32 * scale), rounded(32 * scale)},
                                    {menu2::kUnset, menu2::kUnset},
                                    [this](menu2::CMenu2&, bool decide, const menu2::GridT* cell) {
                                      on_sort_select(decide, cell);
                                    });
  sort_menu->SetFontHeight(static_cast<int32_t>(rounded(16 * scale)));
  sort_menu->callbacks.inputFilter = [this](menu2::CMenu2&, menu2::Input_ID input, bool, bool) {
    return on_sort_input(input);
  };
  sort_open = open;
  if (!open) {
    sort_menu->AddItem(menu2::CMenu2Item::Construct(sort_label(sort_mode).c_str(), 0, sort_mode,
                                                    sort_help(sort_mode).c_str()));
    return;
  }
  for (int32_t mode = 0; mode < online::kSortModeCount; ++mode) {
    menu2::CMenu2Item item =
        menu2::CMenu2Item::Construct(sort_label(mode).c_str(), 0, mode, sort_help(mode).c_str());
    if (mode == sort_mode) item.SetColor(kCurrentSortColour);
    sort_menu->AddItem(item);
  }
  // The items were added in mode order, so the row of a mode is its number.
  sort_menu->SetCursor({0, sort_mode});
  sort_menu->Activate();
}

void room_selector_phase_t::build_buttons() {
  const float y = frame_y + rounded(250 * scale);
  // The sum of the two edges, not a width: it mirrors a position across the letterbox. With edges
  // 100 and 1380 and frame_x 100, the left arrow stands at 172 and the right one at 1480 - 100 -
  // 72 = 1308, each 72 from its edge.
  const float screen_width = static_cast<float>(LetterboxRect.left + LetterboxRect.right);
  const BalloonFactory no_balloon = [](long, long) { return BalloonPtr(); };
  const screen_point_t positions[2] = {{frame_x + rounded(72 * scale), y},
                                       {screen_width - frame_x - rounded(72 * scale), y}};
  // Both arrows share one image, turned a quarter turn in opposite directions.
  const float angles[2] = {std::numbers::pi_v<float> / 2, -std::numbers::pi_v<float> / 2};
  for (int32_t i = 0; i < 2; ++i) {
    button_t arrow = button_t::from_images(i == 0 ? kPreviousKey : kNextKey, no_balloon,
                                           positions[i], {kArrowImage, 0, 0, 0, 0, 0});
    arrow.flags |= kButtonHighlight;
    for (image_quad_t& quad : arrow.images) {
      quad.angle = angles[i];
      quad.dirty = true;
    }
    // Stays hidden until update_arrows knows whether there is a page to go to.
    arrow.shown = 0;
    buttons->buttons.push_back(std::move(arrow));
  }
  buttons->on_click = [this](buttons_t&, bool decide, button_t* button) {
    if (!decide || button == nullptr) return;
    const int32_t to = button->key == kPreviousKey ? page - 1 : page + 1;
    // Checked here because move_page would clamp the page and return silently, without the error
    // sound.
    if (to < 0 || to >= page_count) {
      system::play_interface_sound("se003");
      return;
    }
    move_page(to, true, -1);
  };
  buttons->on_input = [this](buttons_t&, int32_t input, bool, bool) {
    return on_page_input(input);
  };
  // The marks are buttons of the page as the arrows are: a direction key gives the grid the focus
  // rather than walking from mark to mark.
  favorite_buttons = buttons_t::create([this](buttons_t&, bool decide, button_t* button) {
    if (!decide || button == nullptr) return;
    toggle_favorite(static_cast<int32_t>(button->key) - 1);
  });
  // Copied from the arrows, so their handler has to be set before this line.
  favorite_buttons->on_input = buttons->on_input;
  // Pointing at a mark moves the grid's cursor to its cell, so the space key then toggles the same
  // room.
  favorite_buttons->on_hover_changed = [this](buttons_t&, button_t* button) {
    if (button != nullptr) grid->SetCursor(cell_of(static_cast<int32_t>(button->key) - 1));
  };
}

// Every column gets its full number of blank items, so the grid keeps its shape while a sheet is
// loading or has few rooms. Clearing the views also lets go of the old rooms and thumbnails.
void room_selector_phase_t::show_placeholders() {
  for (cell_view_t& view : cells) view = cell_view_t{};
  grid_filled = false;
  for (int32_t column = 0; column < kColumns; ++column) {
    const menu2::CMenu2::ScopedColumn in_column(*grid, column);
    grid->ClearRows();
    for (int32_t row = 0; row < kRows; ++row) grid->AddItem(menu2::CMenu2Item::Construct(""));
  }
  // The first call comes from build_grid, before build_buttons has created the marks.
  if (favorite_buttons) favorite_buttons->buttons.clear();
}

// Starts from placeholders, so a sheet with fewer rooms than cells leaves the rest blank. The item
// values set here are the index plus one; draw_cell and show_balloon take 0 or less as an empty
// cell.
void room_selector_phase_t::fill_grid() {
  const std::shared_ptr<sheet_t>& sheet = sheets[kWindow / 2];
  show_placeholders();
  if (!sheet) return;
  grid_filled = true;
  for (size_t i = 0; i < sheet->cells.size() && i < cells.size(); ++i) {
    cell_view_t& view = cells[i];
    view.item = sheet->cells[i];
    {
      std::lock_guard hold(online::WorkerLock());
      // Cleared before the picture is read: one that arrives in between raises the flag again and
      // hand_over picks it up. In the opposite order that arrival could be lost.
      view.item->arrived = false;
    }
    set_thumbnail(view);
    const std::string nickname = online::BalloonPlain(view.item->room.nickname);
    if (cell_font) {
      // Measured on the same cleaned text that the cell draws, because the mark's position depends
      // on this width.
      view.nickname_width =
          static_cast<float>(-measure_text_offset(nickname.c_str(), *cell_font, {1, -1}).dx);
    }
    const menu2::GridT at = cell_of(static_cast<int32_t>(i));
    menu2::CMenu2Item* item = grid->GetItem(at);
    if (item != nullptr) {
      item->SetText(nickname.c_str());
      item->value = static_cast<int32_t>(i) + 1;
    }
  }
  // Comes after the loop, since it needs the nickname widths.
  place_favorite_buttons();
}

void room_selector_phase_t::place_favorite_buttons() {
  favorite_buttons->buttons.clear();
  const float line = 14.0f * scale * 1.2f;
  for (int32_t i = 0; i < kRows * kColumns; ++i) {
    const cell_view_t& view = cells[i];
    if (!view.item) continue;
    const menu2::GridT at = cell_of(i);
    const float left = grid_position.x + at.column * cell_width;
    const float top = grid_position.y + at.row * cell_height;
    // The mark stands just left of the centred nickname. At scale 1, a name 60 wide in a cell of
    // 180 puts it at 52 from the cell's left, and about 100 from its top, below the part where the
    // pointer counts as over the cell.
    const screen_point_t position{
        rounded(left + (cell_width - view.nickname_width) / 2 - 8 * scale),
        rounded(top + cell_height - line + 7 * scale)};
    // The key is the index plus one, the same number as the grid item's value, so draw_cell can
    // find the mark by that value.
    button_t button = button_t::from_images(static_cast<uintptr_t>(i) + 1,
                                            favorite_balloon(view.item->room.marked), position,
                                            favorite_images());
    button.selected = view.item->room.marked ? 1 : 0;
    favorite_buttons->buttons.push_back(std::move(button));
  }
}

// Copies the picture under the lock and builds the image outside it. While there is no picture yet
// the thumbnail stays empty, and hand_over calls again when one arrives.
void room_selector_phase_t::set_thumbnail(cell_view_t& view) {
  view.thumbnail.clear();
  if (!view.item) return;
  online::RoomPicture picture;
  {
    std::lock_guard hold(online::WorkerLock());
    picture = view.item->picture;
  }
  if (picture.empty()) return;
  // The view's place is found by its address, so it has to be an element of `cells`, not a copy.
  int32_t index = -1;
  for (int32_t i = 0; i < kRows * kColumns; ++i) {
    if (&cells[i] == &view) index = i;
  }
  const menu2::GridT at = cell_of(index);
  const float width = picture.width * picture.scale;
  const float left = grid_position.x + at.column * cell_width;
  const float top = grid_position.y + at.row * cell_height;
  // Centred across the cell: a picture 156 wide in a cell of 180 starts 12 from the left.
  const screen_point_t position{rounded(left + (cell_width - width) / 2), rounded(top + 4 * scale)};
  image_source_t::rect_t whole{NAN, NAN, NAN, NAN};
  view.thumbnail.set_source(
      image_source_t(picture.texture, position, {0.0f, 0.0f}, whole, -picture.scale));
}

void room_selector_phase_t::update_arrows() {
  for (button_t& button : buttons->buttons) {
    const bool previous = button.key == kPreviousKey;
    // On page 0 of 3 only the next arrow shows; with a single page neither does.
    const bool on = previous ? page > 0 : page + 1 < page_count;
    button.shown = on ? 1 : 0;
    button.enabled = on ? 1 : 0;
  }
}

// Paging and sorting.

void room_selector_phase_t::show_page(int32_t p) {
  p = std::max(p, 0);
  // The same page is left alone only while its sheet exists; change_sort empties the slots and so
  // gets past this.
  if (p == page && sheets[kWindow / 2]) return;
  for (button_t& button : buttons->buttons) button.shown = 0;
  favorite_buttons->buttons.clear();
  {
    std::lock_guard hold(online::WorkerLock());
    // Going from page 4 to page 5 gives a shift of 1: slots 0 to 3 take over the sheets of slots 1
    // to 4, and slot 4 is left to load. A jump of five pages or more keeps none.
    const int32_t shift = page < 0 ? kWindow : p - page;
    std::array<std::shared_ptr<sheet_t>, kWindow> moved;
    for (int32_t slot = 0; slot < kWindow; ++slot) {
      const int32_t from = slot + shift;
      if (from >= 0 && from < kWindow) moved[slot] = std::move(sheets[from]);
    }
    sheets = std::move(moved);
    page = p;
    workers->current_page = p;
    // The page shown is queued first, then the two after it, then the two before it.
    for (int32_t slot : {2, 3, 4, 1, 0}) {
      const int32_t slot_page = p + slot - kWindow / 2;
      // Only pages below 0 are skipped: on page 0, slots 0 and 1 stay empty. The page count is not
      // consulted.
      if (slot_page < 0) {
        sheets[slot].reset();
        continue;
      }
      // A sheet moved along is used again only if both its page and its sort order fit.
      if (sheets[slot] && sheets[slot]->page == slot_page && sheets[slot]->sort == sort_mode)
        continue;
      sheets[slot] = online::MakeJob<sheet_t>(slot_page, workers.get(), sort_mode);
      // WorkerLock is already held here, hence queue_locked; toggle_favorite does not hold it and
      // uses queue.
      workers->queue_locked(sheets[slot], online::kIndexThread);
    }
  }
  label_valid = false;
  // A sheet taken over earlier is shown at once. A newly queued one has no rooms yet, so blanks
  // stand until hand_over brings them.
  if (sheets[kWindow / 2]->has_rooms) {
    fill_grid();
  } else {
    show_placeholders();
  }
  update_arrows();
}

// The target is clamped to the existing pages, so paging past either end does nothing and makes no
// sound. A cursor_column of 0 or more moves the cursor there in its old row; -1 leaves the cursor
// alone.
void room_selector_phase_t::move_page(int32_t to, bool with_sound, int32_t cursor_column) {
  to = std::clamp(to, 0, std::max(page_count - 1, 0));
  if (to == page) return;
  // Read before show_page, which rebuilds the grid's rows.
  const menu2::GridT cursor = grid->GetCursor();
  show_page(to);
  if (cursor_column >= 0) grid->SetCursor({cursor_column, cursor.row});
  if (with_sound) system::play_interface_sound("se001");
}

// Empties the window and the list cache and starts again from page 0. Mode -1 reloads with the
// sort order and page count as they are.
void room_selector_phase_t::change_sort(int32_t mode) {
  {
    std::lock_guard hold(online::WorkerLock());
    for (auto& sheet : sheets) sheet.reset();
  }
  online::TheRoomListCache().Clear();
  show_placeholders();
  for (button_t& button : buttons->buttons) button.shown = 0;
  if (mode != -1) {
    sort_mode = online::SortModeOf(mode);
    page_count = 1;
    // Released at the end of the block, before show_page takes the same lock. The workers get the
    // new order before any sheet is queued with it.
    std::lock_guard hold(online::WorkerLock());
    workers->sort_mode = sort_mode;
    workers->page_count = 1;
  }
  page = -1;
  show_page(0);
}

// The mark and the count change at once, without waiting for the server; the request follows as a
// job. An empty cell gets the error sound and false.
bool room_selector_phase_t::toggle_favorite(int32_t index) {
  if (index < 0 || index >= kRows * kColumns || !cells[index].item) {
    system::play_interface_sound("se003");
    return false;
  }
  online::RoomCellData& room = cells[index].item->room;
  room.marked = !room.marked;
  // Held at 0, so removing a mark from a count of 0 does not make it negative.
  room.favorites = room.marked ? room.favorites + 1 : std::max(room.favorites - 1, 0);
  auto job = online::MakeJob<set_favorite_t>(workers.get(), room.id, room.marked);
  workers->queue(job, online::kUploadThread);
  pending_favorites.push_back(job);
  // The existing button is updated in place, so the marks need not be laid out again.
  auto button = favorite_buttons->find(static_cast<uintptr_t>(index) + 1);
  if (button != favorite_buttons->end()) {
    button->selected = room.marked ? 1 : 0;
    favorite_buttons->set_balloon(button->key, favorite_balloon(room.marked));
  }
  system::play_interface_sound("se001");
  return true;
}

// The text is kept until label_valid is cleared, which happens when the page or the page count
// changes. Page 0 of 3 reads "1/3"; a single page has no label.
const std::string& room_selector_phase_t::page_label() {
  if (!label_valid) {
    label.clear();
    if (page_count >= 2) {
      char text[32];
      std::snprintf(text, sizeof(text), "%d/%d", page + 1, page_count);
      label = text;
    }
    label_valid = true;
  }
  return label;
}

// The frame.

void room_selector_phase_t::hand_over() {
  // The workers only collect their messages; the boxes are shown here, before WorkerLock is taken,
  // so an open box does not hold the workers up.
  for (const std::string& message : workers->take_messages()) {
    MessageBoxA(nullptr, message.c_str(), SjisText("エラー"), MB_OK);
  }
  bool shown_arrived = false;
  int32_t count = 1;
  {
    std::lock_guard hold(online::WorkerLock());
    count = workers->page_count;
    for (int32_t slot = 0; slot < kWindow; ++slot) {
      const std::shared_ptr<sheet_t>& sheet = sheets[slot];
      if (!sheet || !sheet->loaded) continue;
      // Taking the flag and the fresh cells in one hold of the lock means a sheet is handed over
      // once and complete.
      sheet->loaded = false;
      sheet->cells = std::move(sheet->fresh);
      sheet->fresh.clear();
      sheet->has_rooms = true;
      if (slot == kWindow / 2) shown_arrived = true;
    }
  }
  if (count != page_count) {
    page_count = count;
    label_valid = false;
    update_arrows();
  }
  if (shown_arrived) {
    // Called after the lock is released, because fill_grid takes it itself. It also reads each
    // room's picture, so the pass below is not needed in this case.
    fill_grid();
    return;
  }
  for (cell_view_t& view : cells) {
    if (!view.item) continue;
    bool arrived = false;
    {
      std::lock_guard hold(online::WorkerLock());
      // Reads and clears the flag in one hold of the lock, which ends before set_thumbnail takes
      // it again.
      arrived = std::exchange(view.item->arrived, false);
    }
    if (arrived) set_thumbnail(view);
  }
}

void room_selector_phase_t::tick(double step) {
  now += step;
  hand_over();
  for (button_t& button : buttons->buttons) {
    const int32_t i = button.key == kPreviousKey ? 0 : 1;
    if (button.shown && button.state != kButtonNormal) {
      arrow_time[i] += step;
      // The arrow swings outward while it is not in its normal state: the curve equals 20 *
      // |sin(5t)|, so it starts at 0, reaches 20 after about 0.31 seconds and is back after 0.63.
      // Its time restarts at 0 when the state returns to normal.
      arrow_offset[i] = 20.0f * scale *
                        std::fabs(std::cos(5.0f * static_cast<float>(arrow_time[i]) +
                                           std::numbers::pi_v<float> / 2));
    } else {
      arrow_time[i] = 0.0;
      arrow_offset[i] = 0.0f;
    }
    for (image_quad_t& quad : button.images) {
      quad.offset_x = i == 0 ? -arrow_offset[i] : arrow_offset[i];
      quad.dirty = true;
    }
  }
  // Jobs leave from the front only, so a finished one waits behind an older one that is still
  // running.
  while (!pending_favorites.empty() && pending_favorites.front()->done) {
    pending_favorites.pop_front();
  }
}

void room_selector_phase_t::draw() {
  buttonable_phase_t::draw();
  frame.draw(true);
  const std::string& text = page_label();
  if (!text.empty() && label_font) {
    draw_text_rounded(
        text.c_str(), *label_font, static_cast<float>(LetterboxRect.right) - rounded(8 * scale),
        static_cast<float>(LetterboxRect.bottom) - rounded(8 * scale), {1, 1}, kOpaqueBlack);
  }
}

void room_selector_phase_t::draw_cell(const menu2::CMenu2Item::SDrawParam& item) {
  image_quad_t picture(find_imageinf(kCellImage), {item.x, item.y}, scale);
  picture.draw(true);
  // Placeholders stop here, with just the cell's background drawn.
  if (item.item == nullptr || item.item->value <= 0 || item.item->value > kRows * kColumns) return;
  cell_view_t& view = cells[item.item->value - 1];
  if (!view.thumbnail.empty()) view.thumbnail.draw(true);
  // The mark stands over the cell's picture. A grid with the focus is drawn after the marks' own
  // widget and would cover them: the cell then draws its mark again, as that widget shows it.
  if (favorite_buttons->drawFrame == menu2::GetMenuRoot()->currentDrawFrame) {
    const auto mark = favorite_buttons->find(static_cast<uintptr_t>(item.item->value));
    if (mark != favorite_buttons->end()) mark->current_image().draw(true);
  }
  if (cell_font && !item.item->text.empty()) {
    draw_text_rounded(item.item->text.c_str(), *cell_font, item.x + item.width / 2,
                      item.y + item.height, {0, 1}, kOpaqueBlack);
  }
}

std::vector<std::string> room_selector_phase_t::balloon_lines(int32_t index) const {
  if (index < 0 || index >= kRows * kColumns || !cells[index].item) return {};
  const online::RoomCellData& room = cells[index].item->room;
  const raceinf_t* race = find_raceinf(room.player);
  // A room whose race is not found gets an empty race name instead of losing its balloon.
  return online::RoomBalloonLines(room, ui_text, race ? std::string(race->name) : std::string());
}

uint32_t room_selector_phase_t::show_balloon(const menu2::CMenu2Item::SBalloonParam& params) {
  if (params.item == nullptr || params.item->value <= 0) return 0;
  const std::vector<std::string> lines = balloon_lines(params.item->value - 1);
  if (lines.empty()) return 0;
  std::string body;
  for (const std::string& line : lines) body += (body.empty() ? "" : "\n") + line;
  // An estimate of the balloon's height; lfHeight may be negative, hence the absolute value. Seven
  // lines at 16 give 7 * 16 + 64 = 176, and a cell whose top is further down than that has its
  // balloon raised by 40 at scale 1.
  const float height = static_cast<float>(lines.size()) * std::abs(UiFont.lfHeight) + 64.0f;
  float y = params.y + params.height / 2;
  if (params.y > height) y -= 40.0f * scale;
  return menu2::GetMenuRoot()->RequestBalloon(make_text_balloon(body), params.x + params.width / 2,
                                              y);
}

// Input.

void room_selector_phase_t::on_grid_select(bool decide, const menu2::GridT* cell) {
  if (!decide) return;
  const int32_t index = cell ? index_at(*cell) : -1;
  if (index < 0) {
    system::play_interface_sound("se003");
    return;
  }
  system::play_interface_sound("se001");
  // The room is reported before the phase ends. Ending with 1 also passes the guard in end, which
  // holds back only 0.
  picked(cells[index].item->room.id);
  end(1);
}

// At the edges the cursor keys leave the grid: up from the top row goes to the sort menu, and left
// or right from an outer column turns the page, with the cursor entering at the opposite column in
// the same row. On the first or last page such a key is used up without effect.
menu2::Input_ID room_selector_phase_t::on_grid_input(menu2::Input_ID input) {
  const menu2::GridT cursor = grid->GetCursor();
  switch (input) {
    case menu2::INPUT_UP:
      if (cursor.row != 0) return kPass;
      sort_menu->Activate();
      return kSwallow;
    case menu2::INPUT_LEFT:
      if (cursor.column != 0) return kPass;
      if (page > 0) move_page(page - 1, true, kColumns - 1);
      return kSwallow;
    case menu2::INPUT_RIGHT:
      if (cursor.column != kColumns - 1) return kPass;
      if (page + 1 < page_count) move_page(page + 1, true, 0);
      return kSwallow;
    case menu2::INPUT_HOME_SHIFT: move_page(0, true, -1); return kSwallow;
    case menu2::INPUT_END_SHIFT: move_page(page_count - 1, true, -1); return kSwallow;
    case menu2::INPUT_DECIDE: return fourth_mouse_button_alone() ? kSwallow : kPass;
    case menu2::INPUT_SPACE:
      // A cell without a room gives -1, which toggle_favorite answers with the error sound.
      toggle_favorite(index_at(cursor) >= 0 ? index_at(cursor) : -1);
      return kSwallow;
    default: break;
  }
  if (is_previous_page(input)) {
    move_page(page - 1, true, -1);
    return kSwallow;
  }
  if (is_next_page(input)) {
    move_page(page + 1, true, -1);
    return kSwallow;
  }
  return kPass;
}

int32_t room_selector_phase_t::on_page_input(int32_t input) {
  // This and the range below depend on the order of the input numbers in menu2. A direction key
  // only gives the grid the focus; it does not move the cursor as well.
  if (input >= menu2::INPUT_UP && input <= menu2::INPUT_RIGHT) {
    grid->Activate();
    return -1;
  }
  if ((input >= menu2::INPUT_PAGE_UP && input <= menu2::INPUT_NEXT_WIDGET) ||
      input == menu2::INPUT_WHEEL_UP || input == menu2::INPUT_WHEEL_DOWN) {
    // Paging keys take the grid's own route, so they work the same with the focus on an arrow or a
    // mark.
    return on_grid_input(static_cast<menu2::Input_ID>(input)) == kSwallow ? -1 : 0;
  }
  return 0;
}

menu2::Input_ID room_selector_phase_t::on_sort_input(menu2::Input_ID input) {
  // Down leaves the menu only when it is closed; in the open list it moves between the modes.
  if (input == menu2::INPUT_RIGHT || (input == menu2::INPUT_DOWN && !sort_open)) {
    grid->Activate();
    return kSwallow;
  }
  if (input == menu2::INPUT_LEFT || input == menu2::INPUT_PAGE_UP_SHIFT ||
      input == menu2::INPUT_PAGE_DOWN_SHIFT || input == menu2::INPUT_HOME_SHIFT ||
      input == menu2::INPUT_END_SHIFT)
    return kSwallow;
  return kPass;
}

// Closed, a decide opens the list and a cancel is ignored. Open, a decide takes the mode under the
// cursor, while a cancel closes the list and keeps the sort order.
void room_selector_phase_t::on_sort_select(bool decide, const menu2::GridT* cell) {
  if (!sort_open) {
    if (!decide) return;
    system::play_interface_sound("se001");
    build_sort_menu(true);
    return;
  }
  const menu2::CMenu2Item* item = cell && sort_menu ? sort_menu->GetItem(*cell) : nullptr;
  if (decide && item == nullptr) {
    system::play_interface_sound("se003");
    return;
  }
  // The value is copied now, because build_sort_menu replaces the menu that holds the item.
  const int32_t chosen = item ? item->value : -1;
  system::play_interface_sound(decide ? "se001" : "se002");
  build_sort_menu(false);
  close_guard = now + kCloseGuardSeconds;
  grid->Activate();
  if (decide) change_sort(chosen);
}

void room_selector_phase_t::end(int32_t value) {
  // A cancel is ignored while the sort list is open and for 0.25 seconds after it closes, so the
  // press that closes the list does not close the browser too. With the list closed at 10.0,
  // cancels count again from 10.25. Other values end the phase at once.
  if (value == 0 && (sort_open || now < close_guard)) return;
  buttonable_phase_t::end(value);
}

room_selector_t::room_selector_t(bool restore)
    : dialog_t(MENUTYPE_RoomSelector, dialog_name(MENUTYPE_RoomSelector), 16) {
  push_phase(std::make_shared<main_phase_t<main_phase_tag, room_selector_phase_t>>(this, restore));
  constructed = true;
}

void room_selector_t::play_close_sound(int32_t value) {
  // Only a cancel sounds here: on_grid_select has already played its own sound before ending with
  // 1.
  if (value == 0) system::play_interface_sound("se002");
}

}  // namespace orvane::usual
