// The title's popup menu inside the shell's GDI mode, which nests and pauses the game.
#include "scenario/title_popup_menu.h"

#include "core/log.h"
#include "media/device/d3d_application.h"
#include "platform/win32/cursor.h"
#include "platform/win32/popup_menu.h"
#include "services/shell.h"

void ShowTitlePopupMenu(HWND window) {
  const HMENU popup = GetSubMenu(GetSubMenu(ShellServices().MainMenu(), 0), 0);
  if (popup == nullptr) {
    LogPrintf("Title: no popup menu");
    return;
  }
  POINT pointer{};
  GetCursorPos(&pointer);
  if (IDirect3DDevice9* device = D3DDevice()) ShowDeviceCursor(device, FALSE);
  ShellServices().SetGdiMode(1);
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, window, nullptr);
  ShellServices().SetGdiMode(0);
}
