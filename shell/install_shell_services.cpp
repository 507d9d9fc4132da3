// The shell's service table filled with the shell's own functions.
#include "shell/install_shell_services.h"

#include "core/cache_registry.h"
#include "services/shell.h"
#include "shell/cursor/cursor.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/screenshot/screenshot.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/window/main_window.h"

// Assigns the shell's functions to the table by plain writes, so a second call only repeats them.
// Entries with a matching signature are set directly; lambdas adapt the rest.
void InstallShellServices() {
  shell_services& t = ShellServices();
  t.CurrentAccount = CurrentAccount;
  t.PurgeAllCaches = PurgeAllCaches;
  t.SetGdiMode = SetGdiMode;
  t.GdiModePulse = GdiModePulse;
  // Casts without a range check, so callers must pass a valid shape number.
  t.SetCursorShape = [](int32_t shape) { SetCursorShape(static_cast<CursorShapeId>(shape)); };
  // Reads the variable at each call; `MainMenu` below does the same.
  t.CursorShape = [] { return CursorShape; };
  t.UpdateCursor = UpdateCursor;
  t.MatchTypedWord = MatchTypedWord;
  t.ToggleScreenMode = ToggleScreenMode;
  t.OpenSettingsDialog = OpenSettingsDialog;
  t.MainMenu = [] { return MainMenu; };
  t.SaveScreenshot = [](int32_t format, char* path, size_t pathSize) {
    return ::SaveScreenshot(format, path, pathSize);
  };
}
