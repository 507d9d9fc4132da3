// The slot screen's jobs: the slot operation, the mode to go back to and the sound of its outcome.
#include "saveload/slot_screen_jobs.h"

#include "platform/win32/dialog_template.h"
#include "saveload/menu_sound.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_exchange.h"
#include "saveload/slot_operations.h"
#include "saveload/slot_screen_modes.h"

slot_job_t make_slot_job(save_load_menu_t& menu, int32_t return_mode) {
  return slot_job_t{menu.weak_from_this(), return_mode >= 0, return_mode};
}

std::shared_ptr<save_load_menu_t> slot_job_t::live_menu() const {
  return std::static_pointer_cast<save_load_menu_t>(menu.lock());
}

void slot_job_t::go_back(save_load_menu_t& target, int32_t fallback) const {
  target.set_mode(-1, has_return_mode ? return_mode : fallback, true);
}

void slot_job_t::declined(save_load_menu_t& target) const {
  if (has_return_mode) go_back(target, return_mode);
  target.target_slot = -1;
  play_menu_sound("se002");
}

void slot_job_t::failed(save_load_menu_t& target, int32_t source, int32_t destination_mode) const {
  if (has_return_mode)
    go_back(target, return_mode);
  else
    target.set_mode(source, destination_mode, true);
  play_menu_sound("se003");
}

void delete_job_t::operator()(int32_t result) const {
  const auto target = live_menu();
  if (target == nullptr) return;
  if (result != IDYES) {
    declined(*target);
    return;
  }
  const bool deleted = DeleteSaveSlot(slot);
  go_back(*target, kModeDelete);
  play_menu_sound(deleted ? "se001" : "se003");
}

void copy_job_t::operator()(int32_t result) const {
  const auto target = live_menu();
  if (target == nullptr) return;
  if (result != IDYES) {
    declined(*target);
    return;
  }
  if (!CopySaveSlot(destination, source)) {
    failed(*target, source, kModeCopyDestination);
    return;
  }
  go_back(*target, kModeCopySource);
  play_menu_sound("se001");
}

void move_job_t::operator()() const {
  const auto target = live_menu();
  if (target == nullptr) return;
  if (!ExchangeSaveSlots(destination, source)) {
    failed(*target, source, kModeMoveDestination);
    return;
  }
  go_back(*target, kModeMoveSource);
  play_menu_sound("se001");
}
