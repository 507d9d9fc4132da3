// Plain-text editor windows: a top-level window with a menu bar and one multi-line text box, a
// window of the table whose procedure the caller gives. On a display it is a toolkit window;
// without one it exists in the table alone, and its text is read and set all the same.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

// The outer rectangle (screen coordinates) a user's move would give the window; the procedure
// may change it, and the window then stays where the procedure put it.
inline constexpr UINT WM_MOVING = 0x0216;

struct EditorMenuItem {
  std::string text;  // CP932; "&" marks the mnemonic, "\t" starts the key name
  UINT id = 0;
};

// One entry of the menu bar: a menu of items, or, without items, a command of its own.
struct EditorMenu {
  std::string text;
  UINT id = 0;
  std::vector<EditorMenuItem> items;
};

struct EditorWindowParams {
  std::string title;  // CP932
  RECT rect{};        // outer rectangle, screen coordinates
  HWND owner = nullptr;
  std::vector<EditorMenu> menu;
  // Sees WM_CREATE (lpCreateParams = param; -1 refuses the window), WM_COMMAND from the menu
  // (high word 0) and Escape (IDCANCEL), WM_KEYDOWN posted for the function keys (so that the
  // loop's accelerators see them), WM_CLOSE from the close box, WM_MOVING, then WM_DESTROY.
  WNDPROC proc = nullptr;
  void* param = nullptr;
};

// Null when the procedure refuses the window or it cannot be made.
HWND CreateEditorWindow(const EditorWindowParams& params);
bool IsEditorWindow(HWND hwnd);

// The text box's text (CP932). Line breaks come back as the box holds them: "\n" on a display,
// as they were set without one.
std::string GetEditorText(HWND editor);
void SetEditorText(HWND editor, const std::string& text);
// Character positions; a negative start removes the selection and leaves the caret.
void SetEditorSelection(HWND editor, int start, int end);
void ScrollEditorCaret(HWND editor);
// Brings the editor to the front and the keyboard focus to its text box.
void FocusEditorText(HWND editor);
bool EditorTextHasFocus(HWND editor);
