// Commands 41030 and 41031: the shutter sound, the capture, and the posting dialog inside the GDI
// mode when posting is allowed.
#include "shell/screenshot/screenshot_command.h"

#include "media/sound/sound.h"
#include "services/scenario.h"
#include "shell/core/path_table.h"
#include "shell/core/settings.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/screenshot/screenshot.h"
#include "shell/screenshot/screenshot_post.h"
#include "shell/window/accelerators.h"

namespace {

// "se005" once at the effect level; a sound that cannot be made is simply not heard.
void PlayShutterSound() {
  if (TheDirectSound == nullptr) return;
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, "se005") == nullptr) return;
  TheDirectSound->PlayOnce(path, 0, 1.0f, SeLevel - 10000);
}

}  // namespace

bool ScreenshotPostingAllowed() {
  if (Settings.ConnectNetwork == 0 || CurrentAccount().empty()) return false;
  return ScenarioServices().GetSystemFlag(kScreenshotPostFlag);
}

void ScreenshotCommand(HWND window, WORD command) {
  PlayShutterSound();
  char path[kPathBufferSize] = {};
  if (!SaveScreenshot(kCaptureFormatSetting, path, sizeof path)) return;
  if (command != kCmdScreenshotPost || !ScreenshotPostingAllowed()) return;
  SetGdiMode(1);
  ShowPostScreenshotDialog(window, path);
  SetGdiMode(0);
}
