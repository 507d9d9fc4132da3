// Window classes and windows as message targets: a window procedure registered under a class name,
// windows created from a class, destroyed, found by class and title, and their per-window values.
#pragma once

#include <thread>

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

// 0 when the class has no name or procedure, or a class of that name exists already.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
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

// Default processing: WM_CLOSE destroys the window; everything else answers 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// For the message core: the procedure of a live window and the thread that created it.
struct WindowTarget {
  WNDPROC proc = nullptr;
  std::thread::id thread;
};
bool FindWindowTarget(HWND hwnd, WindowTarget* target);
