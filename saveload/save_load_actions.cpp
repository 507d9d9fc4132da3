// Each action makes its pending operation, a `process_t` holding the hook runner, and either gives
// it to the confirmation box as the box's answer or calls it at once with yes. The runner lives as
// long as the operation, so the hook after the answer runs where the hook before the question ran.
#include "saveload/save_load_actions.h"

#include <memory>
#include <string>
#include <utility>

#include "core/utilities.h"
#include "core/version.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "saveload/menu_layer.h"
#include "saveload/menu_sound.h"
#include "saveload/menu_text.h"
#include "saveload/message_box.h"
#include "saveload/save_data.h"
#include "saveload/save_load.h"
#include "saveload/save_write.h"
#include "saveload/slot_files.h"
#include "saveload/slot_table.h"
#include "saveload/system_hooks.h"

namespace {

constexpr int32_t kSaveLoadActionsIdYes = 6;
constexpr SAVELOAD_RESULT kDeclined = -1;
// A yes/no question whose no plays nothing of its own: the action plays "se002" itself.
constexpr uint32_t kQuestionType = MB_SILENT | MB_YESNO;

void save_load_actions_open_box(bool closable, const char* text, const char* caption, uint32_t type,
                                messagebox_t::result_callback on_answer = {}) {
  open_menus().push_back(
      std::make_shared<messagebox_t>(closable, text, caption, type, std::move(on_answer)));
}

void confirm(bool closable, const char* text, messagebox_t::result_callback process) {
  save_load_actions_open_box(closable, text, GetProductName(), kQuestionType, std::move(process));
}

void warn(bool closable, const char* text) {
  play_menu_sound("se003");
  save_load_actions_open_box(closable, text, SjisText("警告！"), MB_OK);
}

void notify(bool closable, const char* text) {
  save_load_actions_open_box(closable, text, SjisText("お知らせ"), MB_OK);
}

void tell(const saveload_result_callback& on_result, SAVELOAD_RESULT result) {
  if (on_result) on_result(result);
}

// The given command, else the slot's own; 0 (no command) for a number that is no slot.
int32_t command_for(int32_t command, int32_t slot, int32_t first_command) {
  if (command != 0) return command;
  return IsSlot(slot) ? first_command + slot : 0;
}

// Only a player's slot that holds a save asks before it is overwritten. A number outside the table
// holds none (it is never read as an entry).
bool holds_ordinary_save(int32_t slot) {
  if (!IsOrdinarySlot(slot)) return false;
  LoadSlotHeaders();
  return SlotTable()[static_cast<size_t>(slot)].exists;
}

// The label of the save in the slot's file; empty when it cannot be read or holds none.
std::string saved_label(int32_t slot) {
  SaveSlotInfo info;
  if (!ReadSaveSlotInfo(SlotFileName(PathKey::kSave, slot), &info) || !info.exists) return {};
  return std::string(HeaderText(info.header.label));
}

// How an agreed save or load ended, as the player is told.
struct outcome_t {
  const char* failure;        // the warning's text
  const char* post_hook;      // run after a success
  const char* hook_fallback;  // played when that hook does not run; may be null
  const char* notice;         // the success notice's text
};

constexpr outcome_t kSaveOutcome{"ゲームデータの保存に失敗しました。", "voice_post_save", "se001",
                                 "ゲームデータを保存しました。"};
constexpr outcome_t kLoadOutcome{"ゲームデータのロードに失敗しました。", "voice_post_load", nullptr,
                                 "ゲームデータをロードしました。"};

// What a pending save and a pending load both hold.
struct pending_t {
  int32_t slot;
  int32_t command;
  bool closable;
  int32_t notice;
  system_hook_runner_t runner;
  saveload_result_callback on_result;

  // Any answer but yes: the caller hears -1 and "se002" plays.
  bool declined(int32_t answer) const {
    if (answer == kSaveLoadActionsIdYes) return false;
    tell(on_result, kDeclined);
    play_menu_sound("se002");
    return true;
  }

  // The caller hears the result first; then a failure is warned of, or the success heard and,
  // when asked for, told.
  void report(SAVELOAD_RESULT rc, const outcome_t& outcome, bool show_notice) const {
    tell(on_result, rc);
    if (rc != 0) {
      warn(closable, SjisText(outcome.failure));
      return;
    }
    run_system_hook(outcome.post_hook, runner, outcome.hook_fallback);
    if (show_notice) notify(closable, SjisText(outcome.notice));
  }
};

namespace saving {

struct process_t : pending_t {
  void operator()(int32_t answer) const {
    if (declined(answer)) return;
    // The layer outlives the menus that the result closes, so that the notice opens on it, over
    // its picture of the scene: a layer opened anew would take its picture from the last frame,
    // which still shows the closed menus.
    const std::shared_ptr<toplevel_t> layer = live_menu_layer();
    const int32_t save_command = command_for(command, slot, kFirstSaveCommand);
    report(SaveGameData(save_command, false, true), kSaveOutcome, notice >= 0);
  }
};

void format_question(char (&text)[kMenuTextSize], int32_t slot) {
  const std::string current(HeaderText(CurrentSaveData().header.label));
  const std::string stored(HeaderText(SlotTable()[static_cast<size_t>(slot)].header.label));
  format_menu_text(text,
                   SjisText("   『%s』を\r\n%03d『%s』に\r\n上書き保存します。よろしいですか？"),
                   current.c_str(), slot + 1, stored.c_str());
}

}  // namespace saving

namespace loading {

struct process_t : pending_t {
  bool takeover;

  // A successful load resets the scenario, which closes every menu of the layer.
  void operator()(int32_t answer) const {
    if (declined(answer)) return;
    const int32_t load_command = command_for(command, slot, kFirstLoadCommand);
    report(LoadGameData(takeover, load_command, false), kLoadOutcome, notice > 0);
  }
};

// A take-over names the earlier game; a load names the slot's save, read from its file now.
void format_question(char (&text)[kMenuTextSize], bool takeover, int32_t slot) {
  if (takeover) {
    format_menu_text(text, SjisText("『%s』のデータを\r\n引き継ぎます。よろしいですか？"),
                     kEarlierProductTitle);
  } else {
    format_menu_text(text, SjisText("『%s』を\r\nロードします。よろしいですか？"),
                     saved_label(slot).c_str());
  }
}

}  // namespace loading

}  // namespace

void SaveAndNotify(int32_t slot, int32_t command, bool closable, int32_t ask, int32_t notice,
                   saveload_result_callback on_result) {
  const system_hook_runner_t runner = make_system_hook_runner();
  const saving::process_t process{{slot, command, closable, notice, runner, std::move(on_result)}};
  if (ask < 0 || !holds_ordinary_save(slot)) {
    run_system_hook("voice_pre_save_no_ask", runner, nullptr);
    process(kSaveLoadActionsIdYes);
    return;
  }
  run_system_hook("voice_pre_save", runner, nullptr);
  play_menu_sound("se001");
  char text[kMenuTextSize];
  saving::format_question(text, slot);
  confirm(closable, text, process);
}

void LoadAndNotify(int32_t slot, int32_t command, bool closable, int32_t ask, int32_t notice,
                   saveload_result_callback on_result, bool takeover) {
  const system_hook_runner_t runner = make_system_hook_runner();
  const loading::process_t process{{slot, command, closable, notice, runner, std::move(on_result)},
                                   takeover};
  if (ask < 0 || slot >= kFirstAutoSlot) {  // automatic slots never ask
    run_system_hook("voice_pre_load_no_ask", runner, nullptr);
    process(kSaveLoadActionsIdYes);
    return;
  }
  char text[kMenuTextSize];
  loading::format_question(text, takeover, slot);
  run_system_hook("voice_pre_load", runner, nullptr);
  play_menu_sound("se001");
  confirm(closable, text, process);
}

bool do_slot_command(int32_t command, int32_t ask, int32_t notice) {
  if (const int32_t slot = SlotOfSaveCommand(command); slot >= 0) {
    SaveAndNotify(slot, command, false, ask, notice, {});
    return false;
  }
  if (const int32_t slot = SlotOfLoadCommand(command); slot >= 0) {
    LoadAndNotify(slot, command, false, ask, notice, {}, false);
    return true;
  }
  play_menu_sound("se003");
  return false;
}
