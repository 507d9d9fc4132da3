// Editor windows: the table window of class "corvalis-editor", its text state, and on a display a
// toolkit window (menu bar over a scrolled text view) placed on the window's rectangle.
#include "platform/win32/editor_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/messages.h"
#include "platform/win32/toolkit_pump.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"

namespace {

// Names the class both when it is registered and when a window is created; the two must match, or
// creation finds no class.
constexpr const char* kEditorClass = "corvalis-editor";
constexpr const char* kEditorIconName = "accessories-text-editor";
// F1 to F12. The toolkit's key values and the virtual-key codes both number these keys
// consecutively, so one offset serves both.
constexpr int kFunctionKeys = 12;

// State of one window, owned by the map in Editors() from WM_CREATE until WM_DESTROY. Without a
// display, window and view stay null and text is what GetEditorText returns.
struct Editor {
  HWND hwnd = nullptr;
  WNDPROC proc = nullptr;
  std::string text;  // without a display
  bool focused = false;
  RECT rect{};  // where the window stands, as the procedure last agreed
  GtkWidget* window = nullptr;
  GtkWidget* view = nullptr;
};

// Allocated once and never freed, so a lookup during static destruction still finds a live map.
std::map<HWND, std::unique_ptr<Editor>>& Editors() {
  static auto* editors = new std::map<HWND, std::unique_ptr<Editor>>;
  return *editors;
}

// Null for a handle that is no editor or is already destroyed. The pointer is borrowed and dies
// with WM_DESTROY, so keep the handle and look it up again.
Editor* Find(HWND hwnd) {
  const auto it = Editors().find(hwnd);
  return it == Editors().end() ? nullptr : it->second.get();
}

// The toolkit marks mnemonics with "_" where our menus use "&"; the key name after "\t" is
// shown by the toolkit's own accelerator label, which we do not use, so it is dropped.
std::string MenuLabel(const std::string& cp932) {
  // Without a tab, find gives npos and the whole text is kept. Conversion comes before the scan
  // because "_" can be the second byte of a CP932 character, while in UTF-8 it only stands for
  // itself. "Save &As\tF2" becomes "Save _As".
  std::string utf8 = Cp932ToUtf8(cp932.substr(0, cp932.find('\t')));
  std::string label;
  for (const char c : utf8) {
    if (c == '_')
      label += "__";
    else
      label += c == '&' ? '_' : c;
  }
  return label;
}

void OnMenuActivate(GtkMenuItem* item, gpointer data) {
  const auto id = static_cast<UINT>(
      reinterpret_cast<uintptr_t>(g_object_get_data(G_OBJECT(item), "corvalis-id")));
  // Sent, not posted, so the procedure has handled the command before the signal returns. The id
  // must fit 16 bits, as the cast to WORD drops the rest.
  SendMessageA(static_cast<HWND>(data), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// The id travels on the item as object data and the handle as signal data, which lets one handler
// serve all items. The returned widget is floating; the menu it is appended to takes ownership.
GtkWidget* MenuItemWidget(const std::string& text, UINT id, HWND hwnd) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(MenuLabel(text).c_str());
  g_object_set_data(G_OBJECT(item), "corvalis-id",
                    reinterpret_cast<gpointer>(static_cast<uintptr_t>(id)));
  g_signal_connect(item, "activate", G_CALLBACK(OnMenuActivate), hwnd);
  return item;
}

GtkWidget* MenuBar(const std::vector<EditorMenu>& menu, HWND hwnd) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const EditorMenu& entry : menu) {
    // An entry without items sends its own id when chosen; for one with items, the id is not used.
    if (entry.items.empty()) {
      gtk_menu_shell_append(GTK_MENU_SHELL(bar), MenuItemWidget(entry.text, entry.id, hwnd));
      continue;
    }
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(MenuLabel(entry.text).c_str());
    GtkWidget* sub = gtk_menu_new();
    for (const EditorMenuItem& item : entry.items) {
      gtk_menu_shell_append(GTK_MENU_SHELL(sub), MenuItemWidget(item.text, item.id, hwnd));
    }
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), sub);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  return bar;
}

gboolean EditorWindowOnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  SendMessageA(static_cast<HWND>(data), WM_CLOSE, 0, 0);
  // TRUE keeps the toolkit from destroying the window itself. The procedure decides on WM_CLOSE,
  // and the widgets go only with WM_DESTROY.
  return TRUE;
}

// Escape is the dialog's cancel; the function keys go through the queue, where the loop's
// accelerator table turns them into commands.
gboolean EditorWindowOnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  const HWND hwnd = static_cast<HWND>(data);
  if (event->keyval == GDK_KEY_Escape) {
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    return TRUE;
  }
  // Other keys return FALSE and travel on to the text view as typing.
  if (event->keyval < GDK_KEY_F1 || event->keyval >= GDK_KEY_F1 + kFunctionKeys) return FALSE;
  // F3 is two past F1 in the toolkit's values and so becomes VK_F1 + 2.
  PostMessageA(hwnd, WM_KEYDOWN, VK_F1 + (event->keyval - GDK_KEY_F1), 0);
  return TRUE;
}

// A user's move: the procedure sees the new rectangle and may put it back.
gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
  Editor* editor = Find(static_cast<HWND>(data));
  // Position reports that match the recorded rectangle end here, including the echo of the
  // gtk_window_move below; without this check, a procedure that puts the window back would be
  // asked again each time.
  if (editor == nullptr || (event->x == editor->rect.left && event->y == editor->rect.top))
    return FALSE;
  const LONG width = editor->rect.right - editor->rect.left;
  const LONG height = editor->rect.bottom - editor->rect.top;
  // Only the corner comes from the event; the size is that of the recorded rectangle. With 100,100
  // to 500,400 recorded, an event at 120,90 gives 120,90 to 520,390.
  RECT moved{event->x, event->y, event->x + width, event->y + height};
  SendMessageA(editor->hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moved));
  // Recorded before the window is moved back, so that the resulting event already matches.
  editor->rect = moved;
  // Keeps the window table's position in step; the zero sizes are ignored because of SWP_NOSIZE.
  SetWindowPos(editor->hwnd, HWND_TOP, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (moved.left != event->x || moved.top != event->y)
    gtk_window_move(GTK_WINDOW(widget), moved.left, moved.top);
  return FALSE;
}

void BuildWidgets(Editor& editor, const EditorWindowParams& params) {
  // Leaves window and view null, which the text functions take as the sign to work without
  // widgets.
  if (DialogsHeadless()) return;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), Cp932ToUtf8(params.title).c_str());
  gtk_window_set_icon_name(GTK_WINDOW(window), kEditorIconName);
  const RECT& r = params.rect;
  // An empty or inverted rectangle still asks for one pixel each way; the toolkit would read -1 as
  // no default size.
  gtk_window_set_default_size(GTK_WINDOW(window), std::max<LONG>(1, r.right - r.left),
                              std::max<LONG>(1, r.bottom - r.top));
  gtk_window_move(GTK_WINDOW(window), r.left, r.top);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), MenuBar(params.menu, editor.hwnd), FALSE, FALSE, 0);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  editor.view = gtk_text_view_new();
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(editor.view), TRUE);
  gtk_container_add(GTK_CONTAINER(scrolled), editor.view);
  gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(window, "delete-event", G_CALLBACK(EditorWindowOnDelete), editor.hwnd);
  g_signal_connect(window, "key-press-event", G_CALLBACK(EditorWindowOnKeyPress), editor.hwnd);
  g_signal_connect(window, "configure-event", G_CALLBACK(OnConfigure), editor.hwnd);
  gtk_widget_show_all(window);
  editor.window = window;
  // Paired with the release in DestroyWidgets: one hold for each toolkit window.
  HoldToolkitPump();
}

void DestroyWidgets(Editor& editor) {
  // Covers windows made without a display and repeated calls, so the pump is released only where
  // it was held.
  if (editor.window == nullptr) return;
  // Destroys the children too, the text view among them, so both pointers are cleared next.
  gtk_widget_destroy(editor.window);
  editor.window = nullptr;
  editor.view = nullptr;
  ReleaseToolkitPump();
  // The pump stops here, so nothing else would send the destruction to the display.
  SyncDisplay();
}

// The class procedure wraps the caller's: it sets up the state on WM_CREATE, passes messages on,
// and tears down after WM_DESTROY. Messages that come before the state exists get the default
// handling.
LRESULT EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const auto* params = static_cast<const EditorWindowParams*>(create->lpCreateParams);
    auto editor = std::make_unique<Editor>();
    editor->hwnd = hwnd;
    editor->proc = params->proc;
    editor->rect = params->rect;
    Editor& made = *editor;
    // Registered and given its widgets before the caller's procedure runs, so that procedure can
    // already set text while handling WM_CREATE. The reference stays valid, as the move transfers
    // only the pointer.
    Editors()[hwnd] = std::move(editor);
    BuildWidgets(made, *params);
    // The caller's procedure gets a copy whose lpCreateParams is its own param, not the
    // EditorWindowParams this procedure needed.
    CREATESTRUCTA forProc = *create;
    forProc.lpCreateParams = params->param;
    return made.proc ? made.proc(hwnd, WM_CREATE, wParam, reinterpret_cast<LPARAM>(&forProc)) : 0;
  }
  Editor* editor = Find(hwnd);
  if (editor == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  const LRESULT result = editor->proc ? editor->proc(hwnd, message, wParam, lParam)
                                      : DefWindowProcA(hwnd, message, wParam, lParam);
  // Teardown follows the caller's procedure, which can therefore still read the text in
  // WM_DESTROY. For other messages the editor must not be touched after the call, since the
  // procedure may have destroyed the window meanwhile.
  if (message == WM_DESTROY) {
    DestroyWidgets(*editor);
    Editors().erase(hwnd);
  }
  return result;
}

void RegisterEditorClass() {
  // The static initialiser registers the class on the first call only; later calls do nothing.
  static const bool registered = [] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = EditorProc;
    windowClass.lpszClassName = kEditorClass;
    return RegisterClassExA(&windowClass) != 0;
  }();
  (void)registered;
}

// The buffer belongs to the view and is not to be released. Null means there are no widgets.
GtkTextBuffer* BufferOf(const Editor& editor) {
  return editor.view ? gtk_text_view_get_buffer(GTK_TEXT_VIEW(editor.view)) : nullptr;
}

// The toolkit breaks lines at "\n"; a "\r" before it would show as a stray character.
std::string ToolkitText(const std::string& cp932) {
  std::string text;
  text.reserve(cp932.size());
  for (size_t i = 0; i < cp932.size(); ++i) {
    // Turns both "\r\n" and a lone "\r" into one "\n": "a\r\nb\rc" becomes "a\nb\nc".
    if (cp932[i] == '\r') {
      text += '\n';
      if (i + 1 < cp932.size() && cp932[i + 1] == '\n') ++i;
    } else {
      text += cp932[i];
    }
  }
  return Cp932ToUtf8(text);
}

}  // namespace

HWND CreateEditorWindow(const EditorWindowParams& params) {
  RegisterEditorClass();
  const RECT& r = params.rect;
  // EditorProc reads params while handling WM_CREATE and keeps no pointer to it, so the caller's
  // object need only outlive this call.
  return CreateWindowExA(0, kEditorClass, params.title.c_str(), 0, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, params.owner, nullptr, nullptr,
                         const_cast<EditorWindowParams*>(&params));
}

bool IsEditorWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

std::string GetEditorText(HWND hwnd) {
  const Editor* editor = Find(hwnd);
  if (editor == nullptr) return {};
  GtkTextBuffer* buffer = BufferOf(*editor);
  // With a view, the buffer is read instead, because the user's typing never reaches the stored
  // text.
  if (buffer == nullptr) return editor->text;
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string cp932 = Utf8ToCp932(text);
  g_free(text);
  return cp932;
}

void SetEditorText(HWND hwnd, const std::string& text) {
  Editor* editor = Find(hwnd);
  if (editor == nullptr) return;
  editor->text = text;
  if (GtkTextBuffer* buffer = BufferOf(*editor)) {
    gtk_text_buffer_set_text(buffer, ToolkitText(text).c_str(), -1);
  }
}

void SetEditorSelection(HWND hwnd, int start, int end) {
  Editor* editor = Find(hwnd);
  GtkTextBuffer* buffer = editor ? BufferOf(*editor) : nullptr;
  if (buffer == nullptr) return;
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
  // Selecting from the caret to itself empties the selection without moving the caret.
  if (start < 0) {
    gtk_text_buffer_select_range(buffer, &caret, &caret);
    return;
  }
  GtkTextIter from, to;
  gtk_text_buffer_get_iter_at_offset(buffer, &from, start);
  // The toolkit takes -1 as the end of the text, so 0 and -1 select everything. Offsets count
  // characters, so a two-byte CP932 character is one position.
  gtk_text_buffer_get_iter_at_offset(buffer, &to, end < 0 ? -1 : end);
  // The first position receives the caret, so ScrollEditorCaret afterwards shows the start of the
  // selection.
  gtk_text_buffer_select_range(buffer, &from, &to);
}

void ScrollEditorCaret(HWND hwnd) {
  Editor* editor = Find(hwnd);
  GtkTextBuffer* buffer = editor ? BufferOf(*editor) : nullptr;
  if (buffer == nullptr) return;
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(editor->view),
                                     gtk_text_buffer_get_insert(buffer));
}

void FocusEditorText(HWND hwnd) {
  Editor* editor = Find(hwnd);
  if (editor == nullptr) return;
  // Set before the display check, so focus is tracked without widgets too. It is not cleared
  // again; EditorTextHasFocus relies on the foreground window for the rest.
  editor->focused = true;
  SetForegroundWindow(hwnd);
  if (editor->window == nullptr) return;
  TakeToolkitFocus(editor->window);
  gtk_widget_grab_focus(editor->view);
}

bool EditorTextHasFocus(HWND hwnd) {
  const Editor* editor = Find(hwnd);
  return editor != nullptr && editor->focused && GetForegroundWindow() == hwnd;
}
