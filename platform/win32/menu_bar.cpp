// The menu loop of the bar: the title is found from the key or the point, its menu shown under it
// on the screen, and the window told when the loop starts and ends.
#include "platform/win32/menu_bar.h"

#include <cctype>
#include <vector>

#include "platform/win32/dialog_gtk.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"

namespace {

// The title whose access key is the letter; the first title for none.
int TitleForKey(HMENU bar, char key) {
  if (key == 0) return 0;
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(bar);
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (size_t i = 0; i < titles.size(); ++i) {
    if (titles[i].key == wanted) return static_cast<int>(i);
  }
  return -1;
}

// The client area's top left on the screen: the bar lies above it.
POINT ClientOrigin(HWND hwnd) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return origin;
}

void OnSystemCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  const HMENU bar = GetMenu(hwnd);
  if (bar == nullptr) return;
  if (command == SC_KEYMENU) {
    TrackMenuBar(hwnd, TitleForKey(bar, static_cast<char>(lParam & 0xFF)));
    return;
  }
  const int x = static_cast<int16_t>(LOWORD(lParam)) - ClientOrigin(hwnd).x;
  TrackMenuBar(hwnd, MenuBarTitleAt(hwnd, x));
}

}  // namespace

bool TrackMenuBar(HWND hwnd, int index) {
  const HMENU bar = GetMenu(hwnd);
  const HMENU popup = bar != nullptr && index >= 0 ? GetSubMenu(bar, index) : nullptr;
  if (popup == nullptr) return false;
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(bar);
  const POINT origin = ClientOrigin(hwnd);
  const int left = static_cast<size_t>(index) < titles.size() ? titles[index].left : 0;
  SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  // A press on the bar starts the loop; its menu drops down once the button is up, when it can take
  // the pointer. The program ending meanwhile opens nothing.
  const bool released = !MenuBarPressHeld() || RunModalLoop([] { return !MenuBarPressHeld(); });
  const UINT_PTR chosen =
      released ? ChooseMenuCommand(popup, hwnd, index, origin.x + left, origin.y) : 0;
  SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
  if (chosen != 0) PostMessageA(hwnd, WM_COMMAND, chosen, 0);
  return true;
}

void MenuBarDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && AltReleasedAlone()) SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return;
    case WM_SYSKEYDOWN:
      if (std::isalnum(static_cast<int>(wParam)) && wParam < 0x80)
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTMENU) SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      return;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MOUSEMENU)
        OnSystemCommand(hwnd, wParam & 0xFFF0, lParam);
      return;
    default: return;
  }
}

int MenuBarHeightOf(HWND hwnd) { return GetMenu(hwnd) != nullptr ? kMenuBarHeight : 0; }

int MenuBarTitleAt(HWND hwnd, int x) {
  const HMENU bar = GetMenu(hwnd);
  if (bar == nullptr) return -1;
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(bar);
  for (size_t i = 0; i < titles.size(); ++i) {
    if (x >= titles[i].left && x < titles[i].right) return static_cast<int>(i);
  }
  return -1;
}
