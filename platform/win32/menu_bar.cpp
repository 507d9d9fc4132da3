// The menu loop of the bar: the title is found from the key or the point, its menu shown under it
// on the screen, and the window told when the loop starts and ends.
#include "platform/win32/menu_bar.h"

#include <cctype>
#include <chrono>
#include <vector>

#include "platform/win32/dialog_gtk.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "platform/win32/x11_pointer_hold.h"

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

namespace {

// The title of the bar under a point on the screen; -1 for none.
int TitleAtScreenPoint(HWND hwnd, POINT point) {
  const POINT origin = ClientOrigin(hwnd);
  if (point.y < origin.y - MenuBarHeightOf(hwnd) || point.y >= origin.y) return -1;
  return MenuBarTitleAt(hwnd, point.x - origin.x);
}

// The menu of the title dropped down under it.
MenuBarOutcome DropTitle(HWND hwnd, HMENU bar, int index) {
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(bar);
  const POINT origin = ClientOrigin(hwnd);
  const int left = static_cast<size_t>(index) < titles.size() ? titles[index].left : 0;
  const MenuBarSource source{[hwnd](POINT point) { return TitleAtScreenPoint(hwnd, point); },
                             index};
  return DropMenuFromBar(GetSubMenu(bar, index), hwnd, source, origin.x + left, origin.y);
}

// The menu took the release of the press that opened it: the window hears it as well, so that the
// button does not stay down for it (nor for SDL, which would take the next press for none).
void HandBackBarRelease(HWND hwnd) {
  SDL_Window* window = GetSdlWindow(hwnd);
  if (!MenuBarPressHeld() || LeftButtonDownOnServer(window)) return;
  HandLeftReleaseTo(window);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  RunModalLoop([&] { return !MenuBarPressHeld() || std::chrono::steady_clock::now() > deadline; });
}

}  // namespace

bool TrackMenuBar(HWND hwnd, int index) {
  const HMENU bar = GetMenu(hwnd);
  if (bar == nullptr || index < 0 || GetSubMenu(bar, index) == nullptr) return false;
  SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  // A press still held on the bar lets go of the pointer, so that the menu drops down at once and
  // follows the drag.
  if (MenuBarPressHeld()) LetGoOfPointer(GetSdlWindow(hwnd));
  UINT_PTR chosen = 0;
  for (int title = index; title >= 0 && GetSubMenu(bar, title) != nullptr;) {
    const MenuBarOutcome outcome = DropTitle(hwnd, bar, title);
    chosen = outcome.command;
    title = outcome.nextTitle;
  }
  HandBackBarRelease(hwnd);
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
