// Interim bodies of the shell's services: no account is stored, no cache is registered, and
// nothing of the window, the cursor or the dialogs exists to act on.
#include "services/shell.h"

namespace {

shell_services ShellMakeInterim() {
  shell_services t{};
  t.CurrentAccount = [] { return std::vector<uint8_t>(); };
  t.PurgeAllCaches = [] {};
  t.SetGdiMode = [](int32_t) {};
  t.GdiModePulse = [] {};
  t.SetCursorShape = [](int32_t) {};
  t.CursorShape = [] { return 1; };
  t.UpdateCursor = [](double) { return false; };
  t.MatchTypedWord = [](const char*) { return false; };
  t.ToggleScreenMode = [] {};
  t.OpenSettingsDialog = [](int32_t) {};
  t.MainMenu = [] { return HMENU{nullptr}; };
  t.SaveScreenshot = [](int32_t, char*, size_t) { return false; };
  return t;
}

}  // namespace

shell_services& ShellServices() {
  static shell_services table = ShellMakeInterim();
  return table;
}
