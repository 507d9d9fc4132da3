// Window classes and windows as message targets: a window procedure registered under a class name,
// windows created from a class, destroyed, found by class and title, and their per-window values.
#pragma once

#include <thread>
#include <vector>

#include "platform/win32/types.h"

inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_USERDATA = -21;

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  HICON hIconSm;
};

// What WM_CREATE's lParam points to.
struct CREATESTRUCTA {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};

// Stock objects by number. Our windows paint no background of their own: a class keeps its brush
// as the record of what it asked for.
inline constexpr int BLACK_BRUSH = 4;
using HGDIOBJ = void*;
HGDIOBJ GetStockObject(int index);

// 0 when the class has no name or procedure, or a class of that name exists already. A window made
// from the class starts with the class's icon (GCLP_HICON).
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// The class as registered: name, style, procedure, icon and brush; FALSE for an unknown class.
BOOL GetClassInfoExA(HINSTANCE instance, const char* className, WNDCLASSEXA* windowClass);
// Fails while a window of the class still exists.
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Sends WM_CREATE; when the procedure answers -1 the window is destroyed again and null returned.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Sends WM_DESTROY, stops the window's timers and retires its handle.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// Class and title compare ignoring case; a null one matches any window.
HWND FindWindowA(const char* className, const char* windowName);

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
// Returns the previous value; 0 for an unknown window or index.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);

// Default processing: WM_CLOSE destroys the window, the menu bar's keys, clicks and system commands
// open its menus; everything answers 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// For the message core: the procedure of a live window and the thread that created it.
struct WindowTarget {
  WNDPROC proc = nullptr;
  std::thread::id thread;
};
bool FindWindowTarget(HWND hwnd, WindowTarget* target);

// Window geometry: style bits, the outer rectangle in screen coordinates, the menu, shown and
// minimised states and the foreground window. Every value is kept here and answered from here;
// a window with an SDL window behind it (the main window on a display) passes each change on.
struct SDL_Window;

inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_STYLE = -16;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;

// WM_SIZE's wParam, WM_ACTIVATE's low word and WM_SYSCOMMAND's commands.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_SCREENSAVE = 0xF140;
inline constexpr WPARAM SC_MONITORPOWER = 0xF170;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// The outer rectangle for a client rectangle: our frame is 3 pixels on each side with a caption
// of 23 (WS_CAPTION) and a menu bar of 20; a style without caption or border has no frame.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// (0, 0, width, height) of the area inside the frame and menu bar.
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// GWL_STYLE and GWL_EXSTYLE; a new style takes effect with SetWindowPos and SWP_FRAMECHANGED.
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL IsIconic(HWND hwnd);
bool IsWindowTopmost(HWND hwnd);

// Show commands (SW_*) and visibility of the table's own windows; the dialog layer hands its
// ShowWindow and IsWindowVisible for them here. Returns whether the window was visible before.
BOOL ShowTableWindow(HWND hwnd, int command);
BOOL IsTableWindowVisible(HWND hwnd);
BOOL SetTableWindowText(HWND hwnd, const char* text);
int GetTableWindowText(HWND hwnd, char* buffer, int size);

// The pointer capture: at most one window holds it, and one with an SDL window behind it grabs the
// pointer through SDL, so that it hears the pointer also outside its area. The window that loses
// the capture hears WM_CAPTURECHANGED with the new holder (or none) in lParam. SetCapture returns
// the previous holder; a destroyed window lets the capture go.
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
// Asks the window system to raise the shown window and give it the keyboard focus: what a window
// manager does for a clicked window and for the owner of a dialog that closed, and what nobody
// does without one.
void TakeFocus(HWND hwnd);
// The calling thread's active window: the foreground window when this thread made it, else none
// (no window of the program has the focus, or another thread's has it).
HWND GetActiveWindow();

// SM_CXSCREEN and SM_CYSCREEN: the desktop of the first display, or 1920 x 1080 without one;
// SM_CXDRAG and SM_CYDRAG: 4 pixels, the distance a pressed pointer moves before a drag starts;
// SM_CYSMCAPTION: 17 pixels, the height of a tool window's small caption.
int GetSystemMetrics(int index);
// The bounds of every display in desktop coordinates, the primary one first; none without a
// display.
std::vector<RECT> GetDisplayRects();
// The display counter of the mouse pointer; shown while it is 0 or more.
int ShowCursor(BOOL show);

// Puts an SDL window (OpenGL, 3.3 core, no depth buffer, hidden until shown) behind the window,
// with its client size, position and title. Only when SDL's events run with a display; false
// otherwise, and the window stays a window of the table alone.
bool AttachSdlWindow(HWND hwnd);
SDL_Window* GetSdlWindow(HWND hwnd);
// The X window behind a window with an SDL window on an X display; 0 otherwise.
unsigned long GetX11WindowId(HWND hwnd);

// What the window system reports of a window with an SDL window behind it. The SDL window holds the
// client area and, in a window with a menu, the menu bar above it.
void NoteWindowMoved(HWND hwnd, int sdlX, int sdlY);
void NoteWindowResized(HWND hwnd, int sdlWidth, int sdlHeight);
void NoteWindowMinimized(HWND hwnd, bool minimized);
void NoteWindowFocus(HWND hwnd, bool focused);
