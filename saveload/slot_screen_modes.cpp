// The slot screen's modes: the command bar, choosing a cell in each step of a copy, a move or a
// deletion with its confirmation, cancelling a step, the Delete key and rebuilding the page.
#include "saveload/slot_screen_modes.h"

#include <cstdint>
#include <memory>

#include "core/version.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/message_box.h"
#include "saveload/menu_sound.h"
#include "saveload/menu_text.h"
#include "saveload/message_box.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_screen_jobs.h"

namespace {

constexpr D3DCOLOR kMarkedColour = 0xFF398E90;
constexpr D3DCOLOR kUnmarkedColour = 0xFF734D44;
// A yes/no question whose no plays nothing of its own: the job plays "se002" itself.
constexpr uint32_t kQuestion = MB_SILENT | MB_YESNO;

// The label of a save as the questions quote it.
std::string label_of(const SaveSlotInfo& info) {
  return std::string(HeaderText(info.header.label));
}

void ask(const save_load_menu_t& menu, const char* text, messagebox_t::result_callback job) {
  open_menus().push_back(std::make_shared<messagebox_t>(menu.closable, text, GetProductName(),
                                                        kQuestion, std::move(job)));
}

void ask_to_delete(save_load_menu_t& menu, int32_t slot, int32_t return_mode) {
  SaveSlotInfo info;
  if (!menu.read_slot(slot, info)) {
    play_menu_sound("se003");
    return;
  }
  play_menu_sound("se001");
  menu.target_slot = slot;
  char text[kMenuTextSize];
  format_menu_text(text, SjisText("%03d『%s』を\r\n削除します。よろしいですか？"), slot + 1,
                   label_of(info).c_str());
  ask(menu, text, delete_job_t{make_slot_job(menu, return_mode), slot});
}

// The copy or move destination: a copy onto a save asks first; a move never asks, since it
// exchanges the two slots and nothing is lost.
void choose_destination(save_load_menu_t& menu, int32_t slot, int32_t return_mode) {
  const int32_t source = menu.source_slot;
  SaveSlotInfo from, onto;
  if (!menu.read_slot(source, from)) {
    play_menu_sound("se003");
    return;
  }
  if (slot == source) {  // onto itself: the operation is abandoned
    menu.set_mode(-1, kModeNormal, true);
    play_menu_sound("se001");
    return;
  }
  const slot_job_t job = make_slot_job(menu, return_mode);
  if (menu.mode == kModeMoveDestination) {
    move_job_t{job, slot, source}();
    return;
  }
  const copy_job_t copy{job, slot, source};
  if (!menu.read_slot(slot, onto)) {
    copy(IDYES);
    return;
  }
  play_menu_sound("se001");
  menu.target_slot = slot;
  char text[kMenuTextSize];
  format_menu_text(text,
                   SjisText("%03d『%s』を\r\n%03d『%s』に\r\n上書きコピーします。よろしいですか？"),
                   source + 1, label_of(from).c_str(), slot + 1, label_of(onto).c_str());
  ask(menu, text, copy);
}

// Only an ordinary slot gives up or receives a save, so an automatic one is refused at once as a
// move's source, as what to delete and as a destination (rather than asked about and then failed);
// it may be copied, and choosing a copy's or a move's own source again ends it, wherever it lies.
bool may_take(const save_load_menu_t& menu, int32_t slot) {
  if (IsOrdinarySlot(slot) || menu.mode == kModeCopySource) return true;
  return (menu.mode == kModeCopyDestination || menu.mode == kModeMoveDestination) &&
         slot == menu.source_slot;
}

}  // namespace

const char* slot_mode_caption(int32_t mode) {
  switch (mode) {
    case kModeCopySource: return SjisText("コピーするデータを選んでください");
    case kModeMoveSource: return SjisText("移動するデータを選んでください");
    case kModeDelete: return SjisText("削除するデータを選んでください");
    case kModeCopyDestination: return SjisText("コピー先を選んでください");
    case kModeMoveDestination: return SjisText("移動先を選んでください");
    default: return nullptr;
  }
}

int32_t first_step_of(int32_t mode) {
  switch (mode) {
    case kModeCopyDestination: return kModeCopySource;
    case kModeMoveDestination: return kModeMoveSource;
    default: return mode;
  }
}

bool save_load_menu_t::set_mode(int32_t slot, int32_t new_mode, bool reload) {
  if (mode == new_mode && !reload && slot == -1) return false;
  mode = new_mode;
  source_slot = slot;
  target_slot = pending_slot = -1;
  show_mode();
  rebuild_page(reload);
  return true;
}

void save_load_menu_t::show_mode() {
  const char* text = slot_mode_caption(mode);
  caption = text != nullptr ? std::string(text) : default_caption();
  if (command_bar == nullptr) return;
  for (auto item = command_bar->RowsBegin(); item != command_bar->RowsEnd(); ++item)
    item->SetColor(is_command_marked(item->value) ? kMarkedColour : kUnmarkedColour);
}

void save_load_menu_t::rebuild_page(bool reread) {
  const menu2::GridT kept =
      current_grid() != nullptr ? current_grid()->GetCursor() : menu2::GridT{};
  const int32_t page = current_page;
  if (reread) {
    cells.clear();
    find_newest_slots();
  }
  for (auto& grid : page_grids) grid.reset();
  current_page = -1;
  if (const auto grid = show_page(page)) grid->SetCursor(kept);
}

void save_load_menu_t::on_command_select(menu2::CMenu2& bar, bool decided,
                                         const menu2::GridT* cell) {
  if (!decided) {
    cancel();
    return;
  }
  const menu2::CMenu2Item* item = cell != nullptr ? bar.GetItem(*cell) : nullptr;
  if (item == nullptr) {
    play_menu_sound("se003");
    return;
  }
  mode = item->value == mode ? kModeNormal : item->value;  // the active command again ends it
  source_slot = target_slot = pending_slot = -1;
  show_mode();
  rebuild_page(false);
  play_menu_sound("se001");
}

void save_load_menu_t::apply_mode_to_slot(int32_t slot, int32_t return_mode) {
  if (dragging() || !may_take(*this, slot)) {  // no second operation while a save is dragged
    play_menu_sound("se003");
    return;
  }
  switch (mode) {
    case kModeCopySource:
    case kModeMoveSource:
      // Any slot is taken as the source; whether it holds a save counts at the destination.
      set_mode(slot, mode == kModeCopySource ? kModeCopyDestination : kModeMoveDestination, false);
      source_slot = slot;
      play_menu_sound("se001");
      return;
    case kModeDelete: ask_to_delete(*this, slot, return_mode); return;
    case kModeCopyDestination:
    case kModeMoveDestination: choose_destination(*this, slot, return_mode); return;
    default: play_menu_sound("se003");
  }
}

void save_load_menu_t::cancel() {
  if (dragging()) {
    play_menu_sound("se003");
    return;
  }
  play_menu_sound("se002");
  switch (mode) {
    case kModeNormal: choose_slot(-1); return;
    case kModeCopyDestination:
    case kModeMoveDestination: set_mode(-1, first_step_of(mode), false); return;
    default: set_mode(-1, kModeNormal, false);
  }
}

void save_load_menu_t::advance(double) {
  read_number_keys();
  if (command_bar == nullptr || TheDIApplication == nullptr) return;
  read_delete_key();
  track_drag();
}

void save_load_menu_t::read_delete_key() {
  const bool down = (TheDIApplication->keys[DIK_DELETE] & 0x80) != 0;
  const bool pressed = down && key_down[kDeleteKeyFlag] == 0;
  key_down[kDeleteKeyFlag] = down ? 1 : 0;
  if (!pressed) return;
  menu2::CMenu2* grid = current_grid();
  const bool ready = !dragging() && grid != nullptr && grid->enabled != 0 &&
                     grid->inTopGroup != 0 && menu2::GetMenuRoot()->IsFirstOfGroup(grid);
  const menu2::CMenu2Item* item = ready ? grid->PeekCursorItem() : nullptr;
  const slot_cell_t* cell = item != nullptr ? cell_of(*item) : nullptr;
  if (cell == nullptr || !cell->has_data || cell->slot >= kOrdinarySlotCount) {
    play_menu_sound("se003");
    return;
  }
  const int32_t return_mode = first_step_of(mode);
  mode = kModeDelete;
  source_slot = -1;
  caption.clear();
  apply_mode_to_slot(cell->slot, return_mode);
}
