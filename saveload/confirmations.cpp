// The title and quit questions: one hook runner per question, kept by the box's callback so that
// the hook after the answer runs where the hook before the question ran.
#include "saveload/confirmations.h"

#include <cmath>
#include <memory>

#include "core/launch_settings.h"
#include "core/shell_state.h"
#include "core/version.h"
#include "media/device/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "saveload/menu_operations.h"
#include "saveload/menu_sound.h"
#include "saveload/message_box.h"
#include "saveload/system_hooks.h"
#include "scenario/scenario_process.h"
#include "scenario/voices.h"
#include "script/script_stack.h"

namespace {

constexpr int32_t kIdYes = 6;
constexpr UINT kPauseMessageLoop = 0x40C;
constexpr UINT kCloseMainWindow = 0x40A;

// While the farewell voice plays the window is out of sight (in a window, or without a device).
void HideWindowForVoice() {
  if (LaunchSettings.Fullscreen == 0 || D3DDevice() == nullptr) ShowWindow(MainWindow, SW_HIDE);
}

void answer_title(int32_t result, const system_hook_runner_t& runner) {
  if (result != kIdYes) return;
  ResetScenario();  // closes every menu of the layer too
  ExecScript("start", "restart");
  run_system_hook("voice_post_restart", runner, "se001");
}

void answer_quit(int32_t result, const system_hook_runner_t& runner) {
  if (result != kIdYes) return;
  if (run_system_hook("voice_post_quit", runner, "se001")) {
    const double seconds = GetVoiceTime(nullptr);
    HideWindowForVoice();
    PostMessageA(MainWindow, kPauseMessageLoop, static_cast<WPARAM>(std::trunc(seconds * 1000.0)),
                 1);
  }
  PostMessageA(MainWindow, kCloseMainWindow, 0, 0);
}

}  // namespace

bool confirm_return_to_title() {
  system_hook_runner_t runner = make_system_hook_runner();
  if (PushScript(ScriptPathOf("system").c_str(), *runner, "voice_pre_restart")) RunScript(*runner);
  play_menu_sound("se001");
  open_menus().push_back(std::make_shared<messagebox_t>(
      is_closable_menu_open(), SjisText("タイトルに戻ってもよろしいですか？"), GetProductName(),
      MB_YESNO, [runner](int32_t result) { answer_title(result, runner); }));
  return true;
}

void confirm_quit() {
  if (is_end_messagebox_open()) return;
  system_hook_runner_t runner = make_system_hook_runner();
  run_system_hook("voice_pre_quit", runner, "se001");
  open_menus().push_back(std::make_shared<end_messagebox_t>(
      is_closable_menu_open(), SjisText("本当に終了してもよろしいですか？"), GetProductName(),
      MB_YESNO, [runner](int32_t result) { answer_quit(result, runner); }));
}
