// Commands 41030 and 41031: the shutter sound, the capture, and the posting dialog inside the GDI
// mode when posting is allowed.
#include "shell/screenshot/screenshot_command.h"

#include "core/settings.h"
#include "services/scenario.h"
#include "shell/effect_sound.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/screenshot/screenshot.h"
#include "shell/screenshot/screenshot_post.h"
#include "shell/window/accelerators.h"

bool ScreenshotPostingAllowed() {
  if (Settings.ConnectNetwork == 0 || CurrentAccount().empty()) return false;
  return ScenarioServices().GetSystemFlag(kScreenshotPostFlag);
}

void ScreenshotCommand(HWND window, WORD command) {
  PlayEffectSound("se005");  // the shutter
  char path[kPathBufferSize] = {};
  if (!SaveScreenshot(kCaptureFormatSetting, path, sizeof path)) return;
  if (command != kCmdScreenshotPost || !ScreenshotPostingAllowed()) return;
  SetGdiMode(1);
  ShowPostScreenshotDialog(window, path);
  SetGdiMode(0);
}
