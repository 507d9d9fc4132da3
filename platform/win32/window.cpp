// The window table: classes by name, windows by handle. Procedures are always called with the table
// unlocked, so a procedure may create, destroy or look up windows itself.
#include "platform/win32/window.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/display_mode_list.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/timers.h"
#include "platform/win32/window_icon.h"
#include "platform/win32/x11_window_end.h"

namespace {

// Keeps the game's windows as entries in one locked table and lets SDL windows follow them. A
// class is registered first, CreateWindowExA copies its procedure into a new entry, and
// AttachSdlWindow later gives that entry a real SDL window. Changes by the game go to the entry
// and are then pushed to SDL, while the Note functions carry SDL's own changes back into the entry
// without pushing again. Without a display the entries alone answer, so geometry, styles, focus
// and capture still work.
constexpr DWORD kStyleVisible = 0x10000000;

struct WindowClass {
  std::string name;
  WNDPROC proc;
  ATOM atom;
  UINT style = 0;
  HICON icon = nullptr;
  HBRUSH brush = nullptr;
};

struct Window {
  std::string className;
  std::string title;
  WNDPROC proc;
  LONG_PTR userData = 0;
  // The creating thread; FindWindowTarget hands it out with the procedure, and GetActiveWindow
  // compares it with the caller.
  std::thread::id thread;
  // Set for the time WM_DESTROY runs: the entry can still be read, but a second DestroyWindow
  // fails and FindWindowA passes it over.
  bool destroying = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  // The outer rectangle on the screen, with the frame, caption and menu bar that FrameInsets
  // reckons, not the SDL window's own rectangle.
  RECT rect{};
  HMENU menu = nullptr;
  bool visible = false;
  bool iconic = false;
  bool topmost = false;
  // Null until AttachSdlWindow succeeds; the entry owns it and DestroyWindow destroys it.
  SDL_Window* sdl = nullptr;
};

struct Table {
  // Not recursive: code that holds it must not call a window procedure or a public function here
  // that locks the table again.
  std::mutex mutex;
  std::map<ATOM, WindowClass> classes;
  std::map<uintptr_t, Window> windows;
  ATOM nextAtom = 0xC000;
  // Grows by 4 for each window and is never wound back, so a stale handle does not come to name a
  // newer window.
  uintptr_t nextHandle = 0x10000;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  // A count rather than a flag: the cursor shows while it is 0 or more.
  int cursorCount = 0;
};

// Never destroyed: worker threads may still post while static destructors run.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

uintptr_t Key(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

// A null pattern matches every name, which lets FindWindowA search by class or by title alone; the
// comparison ignores case.
bool SameName(const std::string& name, const char* wanted) {
  return !wanted || lstrcmpiA(name.c_str(), wanted) == 0;
}

const WindowClass* FindClassLocked(Table& table, const char* name) {
  for (const auto& [atom, windowClass] : table.classes) {
    if (lstrcmpiA(windowClass.name.c_str(), name) == 0) return &windowClass;
  }
  return nullptr;
}

// Also finds a window whose destruction has begun. A null handle is never found, because handles
// start at 0x10000.
Window* FindLiveLocked(Table& table, HWND hwnd) {
  const auto it = table.windows.find(Key(hwnd));
  if (it == table.windows.end()) return nullptr;
  return &it->second;
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  if (FindClassLocked(table, windowClass->lpszClassName)) return 0;
  const ATOM atom = table.nextAtom++;
  table.classes[atom] = {
      windowClass->lpszClassName, windowClass->lpfnWndProc, atom,
      windowClass->style,         windowClass->hIcon,       windowClass->hbrBackground};
  return atom;
}

BOOL GetClassInfoExA(HINSTANCE, const char* className, WNDCLASSEXA* out) {
  if (!className || !out) return FALSE;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const WindowClass* windowClass = FindClassLocked(table, className);
  if (!windowClass) return FALSE;
  *out = WNDCLASSEXA{};
  out->cbSize = sizeof(WNDCLASSEXA);
  out->style = windowClass->style;
  out->lpfnWndProc = windowClass->proc;
  out->hIcon = windowClass->icon;
  out->hbrBackground = windowClass->brush;
  // Points into the table's own string, so it holds only as long as the class stays registered.
  out->lpszClassName = windowClass->name.c_str();
  return TRUE;
}

HGDIOBJ GetStockObject(int index) {
  constexpr uintptr_t kStockObject = 0x80000000u;  // keeps every stock handle non-null
  // Index 0 gives 0x80000000 and index 5 gives 0x80000005; these are markers, not pointers to
  // follow.
  return index >= 0 ? reinterpret_cast<HGDIOBJ>(kStockObject | static_cast<uintptr_t>(index))
                    : nullptr;
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
  if (!className) return FALSE;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const WindowClass* windowClass = FindClassLocked(table, className);
  if (!windowClass) return FALSE;
  for (const auto& [key, window] : table.windows) {
    // A class with windows left, even one in the middle of WM_DESTROY, can't be removed.
    if (lstrcmpiA(window.className.c_str(), className) == 0) return FALSE;
  }
  table.classes.erase(windowClass->atom);
  return TRUE;
}

// Enters the window in the table under the lock, then lets it go before the icon is set and
// WM_CREATE is sent, so the procedure can already use the handle it is given. No SDL window exists
// yet at this point.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
  if (!className) return nullptr;
  Table& table = TheTable();
  HWND hwnd = nullptr;
  HICON icon = nullptr;
  {
    std::lock_guard lock(table.mutex);
    const WindowClass* windowClass = FindClassLocked(table, className);
    if (!windowClass) return nullptr;
    icon = windowClass->icon;
    hwnd = reinterpret_cast<HWND>(table.nextHandle);
    table.nextHandle += 4;
    Window& window = table.windows[Key(hwnd)];
    // Filled by position, so the order of Window's first five fields must not change without this
    // line.
    window = {windowClass->name, windowName ? windowName : "", windowClass->proc, 0,
              std::this_thread::get_id()};
    window.style = style;
    window.exStyle = exStyle;
    window.rect = RECT{x, y, x + width, y + height};
    window.menu = menu;
    window.visible = (style & kStyleVisible) != 0;
  }
  if (icon) SetClassLongPtrA(hwnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  CREATESTRUCTA create{
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  // -1 is the procedure's veto. DestroyWindow then sends WM_DESTROY as well, so a procedure that
  // fails in WM_CREATE must cope with a half-built state.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

// Works in two locked steps around the unlocked WM_DESTROY call: the first marks the window and
// copies its procedure, the second frees the SDL window and erases the entry.
BOOL DestroyWindow(HWND hwnd) {
  Table& table = TheTable();
  WNDPROC proc = nullptr;
  {
    std::lock_guard lock(table.mutex);
    Window* window = FindLiveLocked(table, hwnd);
    if (!window || window->destroying) return FALSE;
    window->destroying = true;
    proc = window->proc;
  }
  // Comes before WM_DESTROY, so the timers set up to now send nothing more to a window that is
  // being taken down.
  KillWindowTimers(hwnd);
  proc(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard lock(table.mutex);
  // Looked up again because the lock was released during the call, which leaves the earlier
  // pointer without any guarantee.
  if (Window* window = FindLiveLocked(table, hwnd); window && window->sdl)
    SDL_DestroyWindow(window->sdl);
  if (table.foreground == hwnd) table.foreground = nullptr;
  if (table.capture == hwnd) {
    table.capture = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_CaptureMouse(SDL_FALSE);
  }
  table.windows.erase(Key(hwnd));
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  return FindLiveLocked(table, hwnd) ? TRUE : FALSE;
}

HWND FindWindowA(const char* className, const char* windowName) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  // The map is sorted by handle and handles only grow, so of several matches the oldest window is
  // returned.
  for (const auto& [key, window] : table.windows) {
    if (window.destroying) continue;
    if (SameName(window.className, className) && SameName(window.title, windowName)) {
      return reinterpret_cast<HWND>(key);
    }
  }
  return nullptr;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const Window* window = FindLiveLocked(table, hwnd);
  if (!window) return 0;
  if (index == GWLP_USERDATA) return window->userData;
  if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(window->proc);
  return 0;
}

// Returns the previous value, which a caller that replaces the procedure needs for passing
// messages on. A null procedure or an unknown index changes nothing and returns 0.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  Window* window = FindLiveLocked(table, hwnd);
  if (!window) return 0;
  LONG_PTR previous = 0;
  if (index == GWLP_USERDATA) {
    previous = window->userData;
    window->userData = value;
  } else if (index == GWLP_WNDPROC && value) {
    previous = reinterpret_cast<LONG_PTR>(window->proc);
    window->proc = reinterpret_cast<WNDPROC>(value);
  }
  return previous;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  MenuBarDefaultProc(hwnd, message, wParam, lParam);
  return 0;
}

// Copies procedure and thread out under the lock, so the caller can then call the procedure with
// the table unlocked.
bool FindWindowTarget(HWND hwnd, WindowTarget* target) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const Window* window = FindLiveLocked(table, hwnd);
  if (!window || !target) return false;
  *target = {window->proc, window->thread};
  return true;
}

// --- Geometry ---------------------------------------------------------------------------------

namespace {

constexpr DWORD kStylePopup = 0x80000000;
constexpr DWORD kStyleCaption = 0x00C00000;
constexpr DWORD kStyleFrames =
    0x00800000 | 0x00400000 | 0x00040000;  // border, dialog or sizing frame
constexpr int kEdge = 3;
constexpr int kCaptionHeight = 23;
constexpr int kMenuHeight = kMenuBarHeight;
constexpr int kHeadlessScreenWidth = 1920;
constexpr int kHeadlessScreenHeight = 1080;
constexpr int kDragDistance = 4;
constexpr int kSmallCaptionHeight = 17;
// Show commands, numbered as the dialog layer numbers them.
constexpr int kHide = 0;
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kMinimize = 6;
constexpr int kShowMinNoActive = 7;
constexpr int kForceMinimize = 11;

// The caption style is made of two of the frame bits, so both must be set for a caption; a border
// bit alone gives the 3-pixel edge. A captioned window without a menu has insets of 3 at the left,
// right and bottom and 3 + 23 = 26 at the top.
RECT FrameInsets(DWORD style, bool menu) {
  const int edge = (style & kStyleFrames) != 0 ? kEdge : 0;
  const int caption = (style & kStyleCaption) == kStyleCaption ? kCaptionHeight : 0;
  return RECT{edge, edge + caption + (menu ? kMenuHeight : 0), edge, edge};
}

RECT ClientOnScreen(const Window& window) {
  const RECT inset = FrameInsets(window.style, window.menu != nullptr);
  RECT client{window.rect.left + inset.left, window.rect.top + inset.top,
              window.rect.right - inset.right, window.rect.bottom - inset.bottom};
  // A window smaller than its frame gets an empty client area instead of a negative one.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

// A popup counts as full screen only with neither caption bit set, so a popup with a plain border
// stays an ordinary window.
bool IsFullScreenStyle(DWORD style) {
  return (style & kStylePopup) != 0 && (style & kStyleCaption) == 0;
}

// What the SDL window covers in a window: the client area and the menu bar above it, which the
// window layer draws. In full screen the bar lies over the top of the picture instead.
RECT SdlArea(const Window& window) {
  RECT area = ClientOnScreen(window);
  // The insets put the client area below the menu bar; moving the top back up by the bar's height
  // lets the SDL window hold both.
  if (window.menu != nullptr && !IsFullScreenStyle(window.style)) area.top -= kMenuHeight;
  return area;
}

// The window laid over the whole of its display before full screen is asked of the window manager:
// without one, nobody else moves it there, and the picture would stay at the window's size.
void CoverDisplay(SDL_Window* sdl) {
  SDL_Rect display{};
  // SDL reports an unknown display as a negative index, and the first display stands in for it.
  // When the bounds can't be read, the window stays where it is.
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl)), &display) != 0) return;
  SDL_SetWindowPosition(sdl, display.x, display.y);
  SDL_SetWindowSize(sdl, display.w, display.h);
}

// The SDL window follows the shadow: full screen on the desktop for a popup style, else the client
// rectangle. Main thread only, as every caller is.
void PushGeometry(const Window& window, bool frameChanged) {
  if (window.sdl == nullptr) return;
  // Leaving or entering full screen and staying on top reach SDL only on a frame change; a plain
  // move or resize skips them.
  if (frameChanged) {
    if (IsFullScreenStyle(window.style)) CoverDisplay(window.sdl);
    SDL_SetWindowFullscreen(window.sdl,
                            IsFullScreenStyle(window.style) ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowAlwaysOnTop(window.sdl, window.topmost ? SDL_TRUE : SDL_FALSE);
  }
  // In full screen the desktop sets the size, so the stored rectangle isn't pushed.
  if (IsFullScreenStyle(window.style)) return;
  const RECT area = SdlArea(window);
  // SDL refuses a size below 1, which an empty client area would otherwise ask for.
  SDL_SetWindowSize(window.sdl, std::max(1L, long{area.right - area.left}),
                    std::max(1L, long{area.bottom - area.top}));
  SDL_SetWindowPosition(window.sdl, area.left, area.top);
}

void PushShow(const Window& window, int command) {
  if (window.sdl == nullptr) return;
  if (command == kHide) {
    SDL_HideWindow(window.sdl);
    return;
  }
  SDL_ShowWindow(window.sdl);
  // Read from the entry, not from the command, so callers update iconic before they call; a window
  // still marked minimised is minimised again even by kShowNormal.
  if (window.iconic) {
    SDL_MinimizeWindow(window.sdl);
    return;
  }
  SDL_RestoreWindow(window.sdl);
  SDL_RaiseWindow(window.sdl);
}

bool IsMinimizing(int command) {
  return command == kShowMinimized || command == kMinimize || command == kShowMinNoActive ||
         command == kForceMinimize;
}

// SDL's video starts on first need, and only where SDL's events run with a display.
bool EnsureSdlVideo() {
  // SDL counts each start of a subsystem; returning early keeps repeated calls from adding to that
  // count.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || IsHeadlessRun()) return false;
  // The device's contexts are EGL ones; a GLX context of SDL's on the same thread would clash.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  OutputDebugStringA(("SDL video: " + std::string(SDL_GetError()) + "\n").c_str());
  return false;
}

// Runs the body under the table's lock, or returns `missing` for an unknown handle. The body must
// not call anything that locks the table again, and must not keep the Window reference after it
// returns.
template <typename Result, typename Body>
Result WithWindow(HWND hwnd, Result missing, Body body) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  Window* window = FindLiveLocked(table, hwnd);
  if (window == nullptr) return missing;
  return body(table, *window);
}

}  // namespace

// The reverse of ClientOnScreen: it grows a client rectangle to the outer one. With a caption and
// no menu, {0, 0, 640, 480} becomes {-3, -26, 643, 483}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
  if (rect == nullptr) return FALSE;
  const RECT inset = FrameInsets(style, menu != FALSE);
  rect->left -= inset.left;
  rect->top -= inset.top;
  rect->right += inset.right;
  rect->bottom += inset.bottom;
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  return WithWindow(hwnd, FALSE, [&](Table&, Window& window) {
    *rect = window.rect;
    return TRUE;
  });
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  return WithWindow(hwnd, FALSE, [&](Table&, Window& window) {
    // Only the size is kept; the origin is always 0, 0, and ClientToScreen adds the position back.
    const RECT client = ClientOnScreen(window);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
  });
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (point == nullptr) return FALSE;
  return WithWindow(hwnd, FALSE, [&](Table&, Window& window) {
    const RECT client = ClientOnScreen(window);
    point->x += client.left;
    point->y += client.top;
    return TRUE;
  });
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return WithWindow(hwnd, FALSE, [&](Table& table, Window& window) {
    if ((flags & SWP_NOMOVE) == 0) {
      // The far edges shift by the same distance before left and top are overwritten, which keeps
      // the size: {100, 100, 740, 580} moved to 0, 0 becomes {0, 0, 640, 480}.
      window.rect.right += x - window.rect.left;
      window.rect.bottom += y - window.rect.top;
      window.rect.left = x;
      window.rect.top = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
      // Measured from left and top after the move above, so one call can both move and resize.
      window.rect.right = window.rect.left + cx;
      window.rect.bottom = window.rect.top + cy;
    }
    if ((flags & SWP_NOZORDER) == 0) {
      // Only the two topmost markers count; any other window to insert after is ignored.
      if (insertAfter == HWND_TOPMOST) window.topmost = true;
      if (insertAfter == HWND_NOTOPMOST) window.topmost = false;
    }
    PushGeometry(window, (flags & SWP_FRAMECHANGED) != 0);
    if ((flags & SWP_SHOWWINDOW) != 0) {
      window.visible = true;
      PushShow(window, kShowNormal);
    }
    if ((flags & SWP_HIDEWINDOW) != 0) {
      window.visible = false;
      PushShow(window, kHide);
      if (table.foreground == hwnd) table.foreground = nullptr;
    }
    return TRUE;
  });
}

LONG GetWindowLongA(HWND hwnd, int index) {
  return WithWindow(hwnd, LONG{0}, [&](Table&, Window& window) {
    if (index == GWL_STYLE) return static_cast<LONG>(window.style);
    if (index == GWL_EXSTYLE) return static_cast<LONG>(window.exStyle);
    return LONG{0};
  });
}

// Changes the entry alone: the SDL window takes up a new style at the next SetWindowPos with
// SWP_FRAMECHANGED. An index other than the two styles returns 0 and writes nothing.
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return WithWindow(hwnd, LONG{0}, [&](Table&, Window& window) {
    DWORD* field = index == GWL_STYLE     ? &window.style
                   : index == GWL_EXSTYLE ? &window.exStyle
                                          : nullptr;
    if (field == nullptr) return LONG{0};
    const auto previous = static_cast<LONG>(*field);
    *field = static_cast<DWORD>(value);
    return previous;
  });
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  return WithWindow(hwnd, FALSE, [&](Table&, Window& window) {
    // The outer rectangle stays, so a first menu makes the client area shorter by the bar's
    // height; the SDL window is not touched here.
    window.menu = menu;
    return TRUE;
  });
}

HMENU GetMenu(HWND hwnd) {
  return WithWindow(hwnd, HMENU{nullptr}, [](Table&, Window& window) { return window.menu; });
}

BOOL IsIconic(HWND hwnd) {
  return WithWindow(hwnd, FALSE,
                    [](Table&, Window& window) { return window.iconic ? TRUE : FALSE; });
}

bool IsWindowTopmost(HWND hwnd) {
  return WithWindow(hwnd, false, [](Table&, Window& window) { return window.topmost; });
}

// Returns whether the window was visible before the call, not whether the call worked; an unknown
// handle gives FALSE too.
BOOL ShowTableWindow(HWND hwnd, int command) {
  return WithWindow(hwnd, FALSE, [&](Table& table, Window& window) {
    const BOOL wasVisible = window.visible ? TRUE : FALSE;
    window.visible = command != kHide;
    // Every showing command but the minimising ones brings a minimised window back, SW_SHOW
    // included: the main window's activation rule restores a minimised window with it.
    if (IsMinimizing(command)) {
      window.iconic = true;
    } else if (command != kHide) {
      window.iconic = false;
    }
    const bool activates =
        command != kHide && command != kShowMinNoActive && !IsMinimizing(command);
    // Minimising and hiding activate nothing, and a window that was in front gives the place up
    // without naming a successor.
    if (activates) table.foreground = hwnd;
    if (!activates && table.foreground == hwnd) table.foreground = nullptr;
    PushShow(window, command);
    return wasVisible;
  });
}

BOOL IsTableWindowVisible(HWND hwnd) {
  return WithWindow(hwnd, FALSE,
                    [](Table&, Window& window) { return window.visible ? TRUE : FALSE; });
}

BOOL SetTableWindowText(HWND hwnd, const char* text) {
  return WithWindow(hwnd, FALSE, [&](Table&, Window& window) {
    window.title = text != nullptr ? text : "";
    // The entry keeps the title in CP932, as the game passed it, while SDL expects UTF-8.
    if (window.sdl != nullptr) SDL_SetWindowTitle(window.sdl, Cp932ToUtf8(window.title).c_str());
    return TRUE;
  });
}

int GetTableWindowText(HWND hwnd, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  return WithWindow(hwnd, 0, [&](Table&, Window& window) {
    // One byte is kept for the terminator: a 10-byte title in a buffer of 8 copies 7 bytes and
    // returns 7.
    const int length = std::min(static_cast<int>(window.title.size()), size - 1);
    window.title.copy(buffer, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
  });
}

namespace {

// Hands the capture to `hwnd` (none: released) and tells the window that held it.
HWND MoveCapture(HWND hwnd) {
  Table& table = TheTable();
  HWND previous = nullptr;
  bool grab = false;
  {
    std::lock_guard lock(table.mutex);
    // An unknown handle changes nothing, so the present holder keeps the capture.
    if (hwnd != nullptr && FindLiveLocked(table, hwnd) == nullptr) return nullptr;
    previous = FindLiveLocked(table, table.capture) != nullptr ? table.capture : nullptr;
    table.capture = hwnd;
    // The mouse is grabbed through SDL only for a window that has an SDL window; for others the
    // table alone records the capture.
    grab = hwnd != nullptr && FindLiveLocked(table, hwnd)->sdl != nullptr;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_CaptureMouse(grab ? SDL_TRUE : SDL_FALSE);
  // Sent after the lock is released, because the receiving procedure may ask for the capture or
  // move it again. A window that captures twice in a row is not told.
  if (previous != nullptr && previous != hwnd)
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

}  // namespace

HWND SetCapture(HWND hwnd) { return MoveCapture(hwnd); }

HWND GetCapture() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  return FindLiveLocked(table, table.capture) != nullptr ? table.capture : nullptr;
}

BOOL ReleaseCapture() {
  MoveCapture(nullptr);
  return TRUE;
}

HWND GetForegroundWindow() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  return table.foreground;
}

HWND GetActiveWindow() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const Window* window = FindLiveLocked(table, table.foreground);
  // The foreground window is active only for the thread that created it; other threads get null.
  if (window == nullptr || window->thread != std::this_thread::get_id()) return nullptr;
  return table.foreground;
}

void TakeFocus(HWND hwnd) {
  WithWindow(hwnd, 0, [](Table&, Window& window) {
    // A hidden or minimised window is left alone, so asking for focus never brings it up. The
    // returned 0 only serves WithWindow, which needs a result type.
    if (window.sdl == nullptr || !window.visible || window.iconic) return 0;
    SDL_RaiseWindow(window.sdl);
    SDL_SetWindowInputFocus(window.sdl);
    return 0;
  });
}

BOOL SetForegroundWindow(HWND hwnd) {
  return WithWindow(hwnd, FALSE, [&](Table& table, Window& window) {
    // Recorded at once, without waiting for SDL to report the focus through NoteWindowFocus.
    table.foreground = hwnd;
    if (window.sdl != nullptr) SDL_RaiseWindow(window.sdl);
    return TRUE;
  });
}

int GetSystemMetrics(int index) {
  // The fixed metrics are answered first, so asking for them doesn't start SDL's video.
  if (index == SM_CXDRAG || index == SM_CYDRAG) return kDragDistance;
  if (index == SM_CYSMCAPTION) return kSmallCaptionHeight;
  SDL_DisplayMode mode{};
  const bool display = EnsureSdlVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0;
  if (index == SM_CXSCREEN) return display ? mode.w : kHeadlessScreenWidth;
  if (index == SM_CYSCREEN) return display ? mode.h : kHeadlessScreenHeight;
  return 0;
}

std::vector<RECT> GetDisplayRects() {
  std::vector<RECT> displays;
  const int count = EnsureSdlVideo() ? SDL_GetNumVideoDisplays() : 0;
  for (int index = 0; index < count; ++index) {
    SDL_Rect bounds{};
    // A display that can't be read is left out, so a position in the result need not equal SDL's
    // display index. Without video the list is empty.
    if (SDL_GetDisplayBounds(index, &bounds) != 0) continue;
    displays.push_back(RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h});
  }
  return displays;
}

namespace {

DisplayModeInfo ModeInfoOf(const SDL_DisplayMode& mode) {
  // SDL gives 0 for an unknown refresh rate and this passes it on; the max keeps a negative rate
  // from turning into a huge unsigned number.
  return {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
          static_cast<uint32_t>(std::max(mode.refresh_rate, 0)),
          static_cast<uint32_t>(SDL_BITSPERPIXEL(mode.format))};
}

}  // namespace

bool GetDesktopDisplayMode(DisplayModeInfo* mode) {
  SDL_DisplayMode desktop{};
  // On failure *mode is left untouched; the pointer itself is not checked, so it must not be null.
  if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0)
    return false;
  *mode = ModeInfoOf(desktop);
  return true;
}

std::vector<DisplayModeInfo> GetDisplayModes() {
  std::vector<DisplayModeInfo> modes;
  // The modes are those of display 0, the one GetDesktopDisplayMode describes too.
  const int count = EnsureSdlVideo() ? SDL_GetNumDisplayModes(0) : 0;
  for (int index = 0; index < count; ++index) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, index, &mode) == 0 && mode.w > 0 && mode.h > 0)
      modes.push_back(ModeInfoOf(mode));
  }
  return modes;
}

int ShowCursor(BOOL show) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  // Calls must balance: two hides from 0 give -2, and the cursor returns only after two shows. The
  // count is kept even before SDL's video runs.
  table.cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    SDL_ShowCursor(table.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return table.cursorCount;
}

bool AttachSdlWindow(HWND hwnd) {
  if (!EnsureSdlVideo()) return false;
  // Closing the window is the window procedure's decision (WM_CLOSE), not a quit request.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL reads the GL attributes when the window is created, so they must be set before
  // SDL_CreateWindow below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the back buffer with its depth is off-screen
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  return WithWindow(hwnd, false, [&](Table&, Window& window) {
    // A second call keeps the SDL window already there and still reports success.
    if (window.sdl != nullptr) return true;
    const RECT area = SdlArea(window);
    window.sdl = SDL_CreateWindow(Cp932ToUtf8(window.title).c_str(), area.left, area.top,
                                  std::max(1L, long{area.right - area.left}),
                                  std::max(1L, long{area.bottom - area.top}),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window.sdl == nullptr) {
      OutputDebugStringA(("SDL_CreateWindow: " + std::string(SDL_GetError()) + "\n").c_str());
      return false;
    }
    WatchWindowSystemEnd(window.sdl);
    if (window.visible) PushShow(window, kShowNormal);
    return true;
  });
}

SDL_Window* GetSdlWindow(HWND hwnd) {
  // The pointer is used after the lock is gone, so it holds only until DestroyWindow takes the
  // window down.
  return WithWindow(hwnd, static_cast<SDL_Window*>(nullptr),
                    [](Table&, Window& window) { return window.sdl; });
}

unsigned long GetX11WindowId(HWND hwnd) { return X11WindowIdOf(GetSdlWindow(hwnd)); }

void NoteWindowMoved(HWND hwnd, int sdlX, int sdlY) {
  WithWindow(hwnd, 0, [&](Table&, Window& window) {
    const RECT area = SdlArea(window);
    // SDL reports where its own area lies, not the outer frame, so the rectangle shifts by the
    // difference: with a caption and no menu, a window at 100, 100 has its area at 103, 126, and a
    // report of 113, 126 moves it 10 to the right.
    const int dx = sdlX - area.left;
    const int dy = sdlY - area.top;
    window.rect = RECT{window.rect.left + dx, window.rect.top + dy, window.rect.right + dx,
                       window.rect.bottom + dy};
    return 0;
  });
}

void NoteWindowResized(HWND hwnd, int sdlWidth, int sdlHeight) {
  WithWindow(hwnd, 0, [&](Table&, Window& window) {
    if (IsFullScreenStyle(window.style)) return 0;  // the desktop's size, not the window's
    const RECT area = SdlArea(window);
    // Only the difference is added, which keeps the frame's share: an area 640 wide reported as
    // 800 moves the right edge out by 160.
    window.rect.right += sdlWidth - (area.right - area.left);
    window.rect.bottom += sdlHeight - (area.bottom - area.top);
    return 0;
  });
}

void NoteWindowMinimized(HWND hwnd, bool minimized) {
  WithWindow(hwnd, 0, [&](Table&, Window& window) {
    window.iconic = minimized;
    // A restored window is on the screen, so it counts as visible even if the entry had it hidden;
    // minimising leaves the visible flag alone.
    if (!minimized) window.visible = true;
    return 0;
  });
}

void NoteWindowFocus(HWND hwnd, bool focused) {
  WithWindow(hwnd, 0, [&](Table& table, Window&) {
    if (focused) table.foreground = hwnd;
    // Focus loss clears the foreground only if this window still holds it, so a late loss report
    // can't wipe out the window that has gained it since.
    if (!focused && table.foreground == hwnd) table.foreground = nullptr;
    return 0;
  });
}
