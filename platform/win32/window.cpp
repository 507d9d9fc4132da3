// The window table: classes by name, windows by handle. Procedures are always called with the table
// unlocked, so a procedure may create, destroy or look up windows itself.
#include "platform/win32/window.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/text/cp932.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"

namespace {

struct WindowClass {
  std::string name;
  WNDPROC proc;
  ATOM atom;
};

struct Window {
  std::string className;
  std::string title;
  WNDPROC proc;
  LONG_PTR userData = 0;
  std::thread::id thread;
  bool destroying = false;
};

struct Table {
  std::mutex mutex;
  std::map<ATOM, WindowClass> classes;
  std::map<uintptr_t, Window> windows;
  ATOM nextAtom = 0xC000;
  uintptr_t nextHandle = 0x10000;
};

// Never destroyed: worker threads may still post while static destructors run.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

uintptr_t Key(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

bool SameName(const std::string& name, const char* wanted) {
  return !wanted || lstrcmpiA(name.c_str(), wanted) == 0;
}

const WindowClass* FindClassLocked(Table& table, const char* name) {
  for (const auto& [atom, windowClass] : table.classes) {
    if (lstrcmpiA(windowClass.name.c_str(), name) == 0) return &windowClass;
  }
  return nullptr;
}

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
  table.classes[atom] = {windowClass->lpszClassName, windowClass->lpfnWndProc, atom};
  return atom;
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
  if (!className) return FALSE;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const WindowClass* windowClass = FindClassLocked(table, className);
  if (!windowClass) return FALSE;
  for (const auto& [key, window] : table.windows) {
    if (lstrcmpiA(window.className.c_str(), className) == 0) return FALSE;
  }
  table.classes.erase(windowClass->atom);
  return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
  if (!className) return nullptr;
  Table& table = TheTable();
  HWND hwnd = nullptr;
  {
    std::lock_guard lock(table.mutex);
    const WindowClass* windowClass = FindClassLocked(table, className);
    if (!windowClass) return nullptr;
    hwnd = reinterpret_cast<HWND>(table.nextHandle);
    table.nextHandle += 4;
    table.windows[Key(hwnd)] = {windowClass->name, windowName ? windowName : "", windowClass->proc,
                                0, std::this_thread::get_id()};
  }
  CREATESTRUCTA create{param, instance, menu,      parent,   height, width,
                       y,     x,        static_cast<LONG>(style), windowName, className, exStyle};
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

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
  KillWindowTimers(hwnd);
  proc(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard lock(table.mutex);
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

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

bool FindWindowTarget(HWND hwnd, WindowTarget* target) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const Window* window = FindLiveLocked(table, hwnd);
  if (!window || !target) return false;
  *target = {window->proc, window->thread};
  return true;
}
