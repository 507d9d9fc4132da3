// Dialogs on GTK 3: a template becomes a window with a fixed layout of widgets, each widget's
// signals become the user inputs of its control, and a GLib source keeps our queue running.
#include "platform/win32/dialog_gtk.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "platform/dinput/input_feed.h"
#include "platform/text/cp932.h"
#include "platform/win32/control_tooltip_gtk.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_area.h"
#include "platform/win32/dialog_controls.h"
#include "platform/win32/dialog_mnemonic.h"
#include "platform/win32/dialog_style.h"
#include "platform/win32/dialog_units.h"
#include "platform/win32/icon_pixbuf.h"
#include "platform/win32/list_view_gtk.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"
#include "platform/win32/toolkit_library.h"
#include "platform/win32/window.h"

namespace {

// Shows dialogs as GTK widgets and keeps these in step with the control states. BuildDialogWidgets
// makes a window, or places a page's controls in its parent's window, and records the result in
// the Widgets map, where the show, move, title and destroy functions find it. State reaches a
// widget through GtkControlView::Refresh, and signals come back through the handlers to the user
// input functions; the muted flag stops one from setting off the other. RunModalLoop runs the
// toolkit's loop with a timeout source that empties our message queue. Without a display nothing
// is recorded and those lookups find nothing.
constexpr int kTabPageInsetUnits = 4;  // a page's left edge inside its tab control

// A page borrows the area of the dialog it sits in and owns no window, so a null window is also
// how the functions below tell a page from a dialog of its own.
struct DialogWidgets {
  GtkWidget* window = nullptr;  // null for a page inside another dialog
  GtkWidget* area = nullptr;
  POINT origin{0, 0};  // of this dialog inside `area`, in dialog units
  std::vector<HWND> controls;
  SIZE told{0, 0};  // the client size the dialog last heard of
};

// The map is never freed, so no destructor of it runs at exit. References to an entry stay valid
// while other dialogs are added.
std::map<HWND, DialogWidgets>& Widgets() {
  static auto* widgets = new std::map<HWND, DialogWidgets>;
  return *widgets;
}

// A rectangle in dialog units, moved by the origin, in pixels of the window's area.
RECT AreaPixels(const RECT& units, POINT origin) {
  // The origin is added while everything is still in dialog units, so each edge is converted to
  // pixels once, from its full sum.
  return MapDialogUnits({units.left + origin.x, units.top + origin.y, units.right + origin.x,
                         units.bottom + origin.y},
                        DialogFontBaseUnits());
}

std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// A control's widget: refreshed from the state, with the toolkit's echo of our own changes muted.
class GtkControlView final : public ControlView {
 public:
  GtkControlView(GtkWidget* outer, GtkWidget* inner) : outer_(outer), inner_(inner) {
    // The toolkit sets outer_ to null when the widget dies first, as when its whole window is
    // destroyed. Nothing clears inner_, so it may be used only while outer_ is not null.
    g_object_add_weak_pointer(G_OBJECT(outer_), reinterpret_cast<gpointer*>(&outer_));
  }
  ~GtkControlView() override {
    if (!outer_) return;
    // The weak pointer refers to a member of this object. It is removed first, or a widget kept
    // alive by another reference would later write into freed memory.
    g_object_remove_weak_pointer(G_OBJECT(outer_), reinterpret_cast<gpointer*>(&outer_));
    gtk_widget_destroy(outer_);
  }
  void Refresh(const ControlState& control) override;
  void RefreshRow(const ControlState& control, size_t row) override;
  bool Muted() const { return muted_; }
  GtkWidget* Inner() const { return inner_; }
  GtkWidget* Outer() const { return outer_; }

 private:
  void RefreshText(const ControlState& control);
  void RefreshItems(const ControlState& control);
  void RefreshIcon(const ControlState& control);
  GtkWidget* outer_;
  GtkWidget* inner_;
  GtkWidget* picture_ = nullptr;  // a static's icon, made when it is first given one
  HICON shownIcon_ = nullptr;
  bool muted_ = false;
  // The start value matches no real count, so the first refresh fills the tabs whatever their
  // number.
  size_t shownItems_ = static_cast<size_t>(-1);
};

GtkControlView* ViewOf(HWND hwnd) {
  ControlState* control = FindControlState(hwnd);
  // The cast relies on each view being a GtkControlView, as BuildDialogWidgets makes them.
  return control ? static_cast<GtkControlView*>(control->view.get()) : nullptr;
}

bool Muted(HWND hwnd) {
  const GtkControlView* view = ViewOf(hwnd);
  // A control without a state or a view counts as muted, so signals that come before its view is
  // attached are dropped.
  return !view || view->Muted();
}

void GtkControlView::RefreshText(const ControlState& control) {
  const std::string text = Utf8(control.text);
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
      gtk_button_set_label(GTK_BUTTON(inner_), ToolkitMnemonic(text).c_str());
      break;
    case ControlKind::Static:
      gtk_label_set_text_with_mnemonic(GTK_LABEL(inner_), ToolkitMnemonic(text).c_str());
      break;
    case ControlKind::GroupBox:
      gtk_label_set_text_with_mnemonic(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(inner_))),
                                       ToolkitMnemonic(text).c_str());
      break;
    case ControlKind::Edit:
      if (GTK_IS_ENTRY(inner_)) {
        // The user's typing comes back here through UserEditText with the text already in the
        // entry, which is then left alone. It is set only when the state differs, for example
        // after the limit has cut it.
        if (text != gtk_entry_get_text(GTK_ENTRY(inner_))) {
          gtk_entry_set_text(GTK_ENTRY(inner_), text.c_str());
        }
      } else {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(inner_));
        gtk_text_buffer_set_text(buffer, text.c_str(), -1);
      }
      break;
    default: break;
  }
}

void GtkControlView::RefreshItems(const ControlState& control) {
  if (control.kind == ControlKind::ComboBox) {
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(inner_);
    // The list is rebuilt at each refresh. Emptying it and choosing the active line both emit
    // "changed", which only the muted flag keeps from reaching the dialog as a choice by the user.
    gtk_combo_box_text_remove_all(combo);
    for (const ControlItem& item : control.items) {
      gtk_combo_box_text_append_text(combo, Utf8(item.text).c_str());
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(inner_), control.selection);
    return;
  }
  if (control.kind != ControlKind::Tab) return;
  GtkNotebook* notebook = GTK_NOTEBOOK(inner_);
  // The pages are rebuilt only when their number changes. Deleting all tabs refreshes with a count
  // of zero, so refilling with as many tabs as before still gives new labels.
  if (shownItems_ != control.items.size()) {
    while (gtk_notebook_get_n_pages(notebook) > 0) gtk_notebook_remove_page(notebook, -1);
    for (const ControlItem& item : control.items) {
      // Each notebook page is an empty box: a page dialog's controls go into the window's area,
      // not in here. The box is shown because a notebook refuses to switch to a hidden page.
      GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
      gtk_widget_show(page);
      GtkWidget* label = gtk_label_new_with_mnemonic(ToolkitMnemonic(Utf8(item.text)).c_str());
      gtk_notebook_append_page(notebook, page, label);
    }
    shownItems_ = control.items.size();
  }
  if (control.selection >= 0) gtk_notebook_set_current_page(notebook, control.selection);
}

// A static given an icon shows its picture before the text, scaled to fit the control; an icon
// without a picture file shows nothing.
void GtkControlView::RefreshIcon(const ControlState& control) {
  // Both handles start as null, so a static that never gets an icon never gets an image widget
  // either.
  if (control.icon == shownIcon_) return;
  shownIcon_ = control.icon;
  if (!picture_) {
    picture_ = gtk_image_new();
    GtkWidget* row = gtk_widget_get_parent(inner_);
    gtk_box_pack_start(GTK_BOX(row), picture_, FALSE, FALSE, 0);
    // The label was packed first, so the picture has to be moved to the front of the row.
    gtk_box_reorder_child(GTK_BOX(row), picture_, 0);
  }
  const RECT pixels = MapDialogUnits(control.units, DialogFontBaseUnits());
  GdkPixbuf* pixbuf =
      IconPixbuf(control.icon, pixels.right - pixels.left, pixels.bottom - pixels.top);
  gtk_image_set_from_pixbuf(GTK_IMAGE(picture_), pixbuf);
  gtk_widget_set_visible(picture_, pixbuf != nullptr);
  // The image keeps its own reference to the picture, so ours is released.
  if (pixbuf) g_object_unref(pixbuf);
}

void GtkControlView::Refresh(const ControlState& control) {
  if (!outer_) return;
  // The toolkit emits its signals from inside the setters below, so the flag must cover all of
  // them until the end of this method.
  muted_ = true;
  RefreshText(control);
  switch (control.kind) {
    case ControlKind::CheckBox:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(inner_), control.check == BST_CHECKED);
      break;
    case ControlKind::ComboBox:
    case ControlKind::Tab: RefreshItems(control); break;
    case ControlKind::ListView: ShowListView(inner_, control); break;
    case ControlKind::Trackbar:
      // The widget always gets a range at least one wide: 5 to 5 is shown as 5 to 6, while the
      // state keeps 5 to 5.
      gtk_range_set_range(GTK_RANGE(inner_), control.rangeMin,
                          std::max(control.rangeMin + 1, control.rangeMax));
      gtk_range_set_value(GTK_RANGE(inner_), control.position);
      break;
    case ControlKind::Progress: {
      // The span is at least 1, so an empty range does not divide by zero. With range 0 to 200,
      // position 50 gives 0.25.
      const int span = std::max(1, control.rangeMax - control.rangeMin);
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(inner_),
                                    double(control.position - control.rangeMin) / span);
      break;
    }
    case ControlKind::Static: {
      RefreshIcon(control);
      GtkStyleContext* style = gtk_widget_get_style_context(outer_);
      if (control.whiteBackground) {
        gtk_style_context_add_class(style, "corvalis-white");
      } else {
        gtk_style_context_remove_class(style, "corvalis-white");
      }
      break;
    }
    case ControlKind::Edit:
      if (GTK_IS_ENTRY(inner_)) {
        // Zero means no limit for the entry as it does in the state. The entry counts characters,
        // so for a limit in bytes it is only a first barrier and LimitText makes the final cut.
        gtk_entry_set_max_length(GTK_ENTRY(inner_), static_cast<gint>(control.limit));
      }
      break;
    default: break;
  }
  RefreshToolkitTooltip(outer_, control);
  gtk_widget_set_sensitive(outer_, control.enabled);
  // Visibility comes from the state, so a refresh also undoes a show or hide made on the widget
  // alone.
  gtk_widget_set_visible(outer_, control.visible);
  muted_ = false;
}

void GtkControlView::RefreshRow(const ControlState& control, size_t row) {
  // Other kinds of control take the full refresh, which itself does nothing once the widget is
  // gone.
  if (!outer_ || control.kind != ControlKind::ListView) {
    Refresh(control);
    return;
  }
  ShowListRow(inner_, control, row);
}

// Handlers carry the window handle, not a pointer to the state: each looks the control up afresh,
// and a destroyed one is simply not found.
HWND HwndOf(gpointer data) { return static_cast<HWND>(data); }

void OnClicked(GtkButton*, gpointer data) {
  // In GTK 3 setting a check button from code emits "clicked" as well. Without the test, a refresh
  // that changes the check would come back as a user's click and toggle the state again.
  if (!Muted(HwndOf(data))) UserClick(HwndOf(data));
}

void OnEntryChanged(GtkEditable* editable, gpointer data) {
  if (Muted(HwndOf(data))) return;
  UserEditText(HwndOf(data), Utf8ToCp932(gtk_entry_get_text(GTK_ENTRY(editable))));
}

void OnBufferChanged(GtkTextBuffer* buffer, gpointer data) {
  if (Muted(HwndOf(data))) return;
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  UserEditText(HwndOf(data), Utf8ToCp932(text));
  g_free(text);
}

gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
  UserLeaveEdit(HwndOf(data));
  // Returning FALSE lets the toolkit's own focus handling run too.
  return FALSE;
}

void OnComboChanged(GtkComboBox* combo, gpointer data) {
  // With no active line the index is -1, which UserSelectItem ignores.
  if (!Muted(HwndOf(data))) UserSelectItem(HwndOf(data), gtk_combo_box_get_active(combo));
}

void OnScaleChanged(GtkRange* range, gpointer data) {
  if (Muted(HwndOf(data))) return;
  // Each move of the slider is reported as tracking, whether it comes from the mouse or the
  // keyboard; the fraction of the value is dropped.
  UserScroll(HwndOf(data), static_cast<int>(gtk_range_get_value(range)), TB_THUMBTRACK);
}

gboolean OnScaleReleased(GtkWidget* widget, GdkEvent*, gpointer data) {
  const int position = static_cast<int>(gtk_range_get_value(GTK_RANGE(widget)));
  // Letting the button go reports the final position, so a dialog can wait for the end of a drag.
  // No muted test is needed, as a refresh releases no button.
  UserScroll(HwndOf(data), position, TB_THUMBPOSITION);
  return FALSE;
}

void OnSwitchPage(GtkNotebook*, GtkWidget*, guint page, gpointer data) {
  // Filling the notebook and setting its current page also emit this signal; the muted flag tells
  // those from a click on a tab.
  if (!Muted(HwndOf(data))) UserSelectTab(HwndOf(data), static_cast<int>(page));
}

GtkWidget* MakeEdit(const ControlState& control, GtkWidget** inner) {
  const gpointer data = control.hwnd;
  // A multiline box has two widgets: the scrolled window is the outer one, which is placed and
  // shown, and the text view inside is the inner one, which holds the text. The text belongs to a
  // buffer, so "changed" is connected there.
  if (control.style & ES_MULTILINE) {
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !(control.style & ES_READONLY));
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_CHAR);
    g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed",
                     G_CALLBACK(OnBufferChanged), data);
    g_signal_connect(view, "focus-out-event", G_CALLBACK(OnFocusOut), data);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    *inner = view;
    return scrolled;
  }
  GtkWidget* entry = gtk_entry_new();
  gtk_editable_set_editable(GTK_EDITABLE(entry), !(control.style & ES_READONLY));
  gtk_entry_set_visibility(GTK_ENTRY(entry), !(control.style & ES_PASSWORD));
  // Enter in a single-line box presses the window's default button, which BuildDialogWidgets sets.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  // The purpose is only a hint to input methods; it does not keep other characters out.
  if (control.style & ES_NUMBER)
    gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_DIGITS);
  g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), data);
  g_signal_connect(entry, "focus-out-event", G_CALLBACK(OnFocusOut), data);
  *inner = entry;
  return entry;
}

GtkWidget* MakeWidget(const ControlState& control, GtkWidget** inner) {
  // Widgets are made with empty texts and default values; the first Refresh fills them in. The
  // outer widget is returned for placing, and the inner one is where the control's content goes.
  const gpointer data = control.hwnd;
  GtkWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::PushButton:
      widget = gtk_button_new_with_mnemonic("");
      g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), data);
      break;
    case ControlKind::CheckBox:
      widget = gtk_check_button_new_with_mnemonic("");
      g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), data);
      break;
    case ControlKind::Static: {
      GtkWidget* label = gtk_label_new("");
      const bool centred = (control.style & SS_CENTER) != 0;
      gtk_label_set_xalign(GTK_LABEL(label), centred ? 0.5f : 0.0f);
      if (centred) gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
      gtk_label_set_yalign(GTK_LABEL(label), 0);
      gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
      GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);  // room for an icon first
      gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
      // The event box is the outer widget, which gets the white background class in Refresh.
      // RefreshIcon needs the label's direct parent to be the row, so nothing may be put between
      // them.
      GtkWidget* box = gtk_event_box_new();
      gtk_container_add(GTK_CONTAINER(box), row);
      *inner = label;
      return box;
    }
    case ControlKind::GroupBox:
      widget = gtk_frame_new(nullptr);
      // The frame gets a label widget of its own, even if empty, because RefreshText fetches it
      // and sets its text without checking for null.
      gtk_frame_set_label_widget(GTK_FRAME(widget), gtk_label_new(""));
      break;
    case ControlKind::Edit: return MakeEdit(control, inner);
    case ControlKind::ComboBox:
      widget = gtk_combo_box_text_new();
      g_signal_connect(widget, "changed", G_CALLBACK(OnComboChanged), data);
      break;
    case ControlKind::Trackbar:
      widget = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
      gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
      g_signal_connect(widget, "value-changed", G_CALLBACK(OnScaleChanged), data);
      g_signal_connect(widget, "button-release-event", G_CALLBACK(OnScaleReleased), data);
      break;
    case ControlKind::Tab:
      widget = gtk_notebook_new();
      g_signal_connect(widget, "switch-page", G_CALLBACK(OnSwitchPage), data);
      break;
    case ControlKind::Progress: widget = gtk_progress_bar_new(); break;
    case ControlKind::ListView: return MakeListViewWidget(inner);
  }
  *inner = widget;
  return widget;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  SendMessageA(HwndOf(data), WM_CLOSE, 0, 0);
  // TRUE stops the toolkit from destroying the window itself; what WM_CLOSE leads to is up to the
  // dialog procedure.
  return TRUE;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  // Escape arrives as a click on IDCANCEL with no control handle, whether or not the dialog has
  // such a button. This handler runs before the focused widget sees the key.
  SendMessageA(HwndOf(data), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  return TRUE;
}

// Where a page made inside a dialog or one of its controls begins, in dialog units: a control's
// own place (inside a tab control, below its strip), or the parent dialog's origin.
bool PageOrigin(HWND parent, GtkWidget** area, POINT* origin) {
  const ControlState* control = FindControlState(parent);
  const HWND owner = control ? control->dialog : parent;
  // The parent must have been built already. If it is not in the map the answer is false and the
  // new dialog gets a window of its own.
  const auto it = Widgets().find(owner);
  if (it == Widgets().end()) return false;
  *area = it->second.area;
  *origin = it->second.origin;
  if (!control) return true;
  // Origins add up, so pages can be nested. A tab control at (7, 7) in a dialog with origin (0, 0)
  // starts its page at x = 11 and y = 7 + kTabStripUnits.
  origin->x += control->units.left;
  origin->y += control->units.top;
  if (control->kind == ControlKind::Tab) {
    origin->x += kTabPageInsetUnits;
    origin->y += kTabStripUnits;
  }
  return true;
}

// A source of our queue inside the toolkit's loop: wakes every 10 ms, the granularity of timers.
struct QueuePump {
  bool quit = false;
  int quitCode = 0;
};

gboolean PumpSource(gpointer data) {
  auto* pump = static_cast<QueuePump*>(data);
  MSG msg;
  // The queue is emptied on each call, up to WM_QUIT; messages behind that one stay for an outer
  // loop. A handler may start another modal loop from here: GLib does not enter this source again
  // meanwhile, and the inner loop adds its own.
  while (!pump->quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      pump->quit = true;
      pump->quitCode = static_cast<int>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The source never removes itself, so that RunModalLoop can remove it by its number at the end.
  return G_SOURCE_CONTINUE;
}

// The user resized the window: the dialog's window record follows, and the dialog hears of it
// through its queue (a procedure may move widgets, which the toolkit forbids inside this signal).
void OnAreaResized(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  const HWND dialog = HwndOf(data);
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end()) return;
  SIZE& told = it->second.told;
  // The toolkit allocates the same size again and again, and a move by the program records its
  // size in advance; neither is passed on.
  if (told.cx == allocation->width && told.cy == allocation->height) return;
  told = {allocation->width, allocation->height};
  RECT outer{0, 0, told.cx, told.cy};
  // The record holds the outer size, so the frame is added to the client size. The adjusted left
  // and top may be negative, hence the differences: -3 to 303 is 306 wide.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE, 0);
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PostMessageA(dialog, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(told.cx), static_cast<WORD>(told.cy)));
}

// The modal window's events while its loop runs: the keys held when it took the keyboard (queried
// as its loop starts and again whenever it gains the focus) press nothing until they are let go.
gboolean DropKeysHeldFromBefore(GtkWidget*, GdkEvent* event, gpointer data) {
  auto& held = *static_cast<std::bitset<256>*>(data);
  switch (event->type) {
    case GDK_FOCUS_CHANGE:
      // Keys pressed while another window had the focus were never seen here, so the set is asked
      // for afresh.
      if (event->focus_change.in) held = KeyboardKeysDown();
      return FALSE;
    case GDK_KEY_PRESS:
      // TRUE swallows the press, auto-repeats included. Key codes beyond the set are let through.
      return event->key.hardware_keycode < held.size() && held.test(event->key.hardware_keycode);
    case GDK_KEY_RELEASE:
      // The release clears the key's bit, so its next press counts.
      if (event->key.hardware_keycode < held.size()) held.reset(event->key.hardware_keycode);
      return FALSE;
    default: return FALSE;
  }
}

// The names of the keys at these key codes, as the game's input knows them.
std::vector<std::string> KeyNames(const std::bitset<256>& codes) {
  std::vector<std::string> names;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  for (size_t code = 0; keymap != nullptr && code < codes.size(); ++code) {
    guint value = 0;
    // The code is translated with no modifiers and in the first layout group, so Shift or a second
    // layout does not change the name. Codes without a symbol are left out.
    if (!codes.test(code) || !gdk_keymap_translate_keyboard_state(
                                 keymap, static_cast<guint>(code), static_cast<GdkModifierType>(0),
                                 0, &value, nullptr, nullptr, nullptr))
      continue;
    if (const gchar* name = gdk_keyval_name(gdk_keyval_to_lower(value))) names.emplace_back(name);
  }
  return names;
}

// The modal windows whose loops run, the innermost last.
std::vector<GtkWidget*>& ModalWindows() {
  // RunModalLoop adds a window as its loop starts and takes it out as it ends, so nested dialogs
  // stack up here.
  static auto* windows = new std::vector<GtkWidget*>;
  return *windows;
}

// A dialog of its own: a top-level window in the dialog look, its area the template's size,
// standing for its owner.
void MakeDialogWindow(HWND dialog, const DialogTemplate& dialogTemplate, HWND owner,
                      DialogWidgets* widgets) {
  widgets->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  StyleDialogWindow(widgets->window);
  gtk_window_set_title(GTK_WINDOW(widgets->window), Utf8(dialogTemplate.caption).c_str());
  const bool resizable = (dialogTemplate.style & WS_THICKFRAME) != 0;
  gtk_window_set_resizable(GTK_WINDOW(widgets->window), resizable);
  gtk_window_set_position(GTK_WINDOW(widgets->window), GTK_WIN_POS_CENTER);
  // With a zero origin and a rectangle starting at zero, the right and bottom edges are the width
  // and height in pixels.
  const RECT size = AreaPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy}, {0, 0});
  widgets->area = NewDialogArea(size.right, size.bottom);
  // The template's size counts as already told, so the first allocation at that size sends no
  // WM_SIZE.
  widgets->told = {size.right, size.bottom};
  StyleDialogArea(widgets->area);
  gtk_container_add(GTK_CONTAINER(widgets->window), widgets->area);
  gtk_widget_show(widgets->area);
  g_signal_connect(widgets->window, "delete-event", G_CALLBACK(OnDelete), dialog);
  g_signal_connect(widgets->window, "key-press-event", G_CALLBACK(OnKeyPress), dialog);
  if (resizable)
    g_signal_connect(widgets->area, "size-allocate", G_CALLBACK(OnAreaResized), dialog);
  StandForOwner(widgets->window, owner);
}

}  // namespace

// The window is raised and given the keyboard now. The toolkit's own present asks for the focus
// with the time of the last input it saw, which the server refuses when the game's window took
// the focus later; without a window manager nobody else hands it over, and the keys typed for the
// dialog (Escape among them) would go to the game behind it.
void TakeToolkitFocus(GtkWidget* window) {
  gtk_window_present(GTK_WINDOW(window));
  // A window not yet realized has no GDK window, and then only the request above is made.
  if (GdkWindow* shown = gtk_widget_get_window(window)) gdk_window_focus(shown, GDK_CURRENT_TIME);
}

bool StartGtk() {
  // The answer is found once and kept for the whole run: after a failed first call the dialogs
  // stay without widgets.
  static const bool started = [] {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, so an empty DISPLAY does not make the toolkit look for a
    // server.
    if ((!display || !*display) && (!wayland || !*wayland)) return false;
    // The libraries have to be open before the first toolkit call, and the locale is settled
    // before initialisation, which would otherwise set it.
    if (!OpenToolkitLibraries()) return false;
    // Numbers and byte case stay in the C locale.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return started;
}

void BuildDialogWidgets(HWND dialog, const DialogTemplate& dialogTemplate, HWND parent,
                        const std::vector<HWND>& controls) {
  if (!StartGtk()) return;
  DialogWidgets widgets;
  // A parent that is neither a known dialog nor one of its controls, such as the main window,
  // becomes the owner of a new window instead.
  if (!parent || !PageOrigin(parent, &widgets.area, &widgets.origin)) {
    MakeDialogWindow(dialog, dialogTemplate, parent, &widgets);
  }
  for (const HWND hwnd : controls) {
    ControlState* control = FindControlState(hwnd);
    // A control that already has a view keeps it and gets no second widget.
    if (!control || control->view) continue;
    GtkWidget* inner = nullptr;
    GtkWidget* outer = MakeWidget(*control, &inner);
    PutInDialogArea(widgets.area, outer, AreaPixels(control->units, widgets.origin));
    // Everything inside the outer widget is shown first; the Refresh below then hides the control
    // again if its state says so.
    gtk_widget_show_all(outer);
    control->view = std::make_unique<GtkControlView>(outer, inner);
    const bool isDefault =
        control->kind == ControlKind::PushButton && (control->style & BS_DEFPUSHBUTTON);
    // Only a dialog with its own window sets the default button, so a page cannot take it from the
    // dialog around it.
    if (widgets.window && isDefault) {
      gtk_widget_set_can_default(inner, TRUE);
      gtk_window_set_default(GTK_WINDOW(widgets.window), inner);
    }
    control->view->Refresh(*control);
    widgets.controls.push_back(hwnd);
  }
  // The entry is stored last, so a dialog can serve as a parent only once all its widgets exist.
  Widgets()[dialog] = widgets;
}

void DestroyDialogWidgets(HWND dialog) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end()) return;
  GtkWidget* window = it->second.window;
  // The entry goes before the widget is destroyed, so a signal raised by the destruction no longer
  // finds the dialog. For a page this is all: its widgets go with the views of its controls.
  Widgets().erase(it);
  if (!window) return;
  gtk_widget_destroy(window);
  SyncDisplay();
}

void ShowDialogWidgets(HWND dialog, bool show, bool activate) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end()) return;
  if (GtkWidget* window = it->second.window) {
    // The toolkit reads this setting when the window is mapped, so it must be set before the
    // window is made visible.
    gtk_window_set_focus_on_map(GTK_WINDOW(window), activate);
    gtk_widget_set_visible(window, show);
    if (show && activate) TakeToolkitFocus(window);
    if (!show) SyncDisplay();
    return;
  }
  // A page has no window to hide, so its controls are treated one by one. Hiding touches the
  // widgets only and leaves each state's visible flag alone; showing refreshes from it, so a
  // control hidden by the program stays hidden.
  for (HWND control : it->second.controls) {
    ControlState* state = FindControlState(control);
    if (!state || !state->view) continue;
    if (show) {
      state->view->Refresh(*state);
    } else if (const GtkControlView* view = ViewOf(control); view && view->Outer()) {
      gtk_widget_hide(view->Outer());
    }
  }
}

void MoveDialogWidgets(HWND dialog, POINT topLeft, const RECT& client) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end() || !it->second.window) return;
  DialogWidgets& widgets = it->second;
  // Recorded before the resize, so the allocation that follows is not taken for the user's doing
  // and sends no WM_SIZE.
  widgets.told = {client.right, client.bottom};
  // A window cannot become smaller than what its content asks for, so the area's request changes
  // before the window is resized.
  gtk_widget_set_size_request(widgets.area, client.right, client.bottom);
  gtk_window_resize(GTK_WINDOW(widgets.window), client.right, client.bottom);
  gtk_window_move(GTK_WINDOW(widgets.window), topLeft.x, topLeft.y);
}

void MoveControlWidget(HWND control, const RECT& pixels) {
  const ControlState* state = FindControlState(control);
  GtkWidget* outer = ControlOuterWidget(control);
  if (!state || !outer) return;
  const auto it = Widgets().find(state->dialog);
  if (it == Widgets().end()) return;
  // An empty rectangle is converted only for its left and top: they are the page's origin in
  // pixels, needed because the area is shared by the whole window.
  const RECT origin = AreaPixels({0, 0, 0, 0}, it->second.origin);
  // A negative size becomes 0, since the toolkit reads -1 as the widget's natural size.
  gtk_widget_set_size_request(outer, std::max(0L, long{pixels.right - pixels.left}),
                              std::max(0L, long{pixels.bottom - pixels.top}));
  gtk_fixed_move(GTK_FIXED(it->second.area), outer, origin.left + pixels.left,
                 origin.top + pixels.top);
}

void EnableDialogWidgets(HWND dialog, bool enable) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end()) return;
  // A page has no window of its own, so this leaves it unchanged.
  if (it->second.window) gtk_widget_set_sensitive(it->second.window, enable);
}

void SetDialogWidgetsTitle(HWND dialog, const std::string& titleCp932) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end() || !it->second.window) return;
  gtk_window_set_title(GTK_WINDOW(it->second.window), Utf8(titleCp932).c_str());
}

void FocusControlWidget(HWND control) {
  // The inner widget takes the keyboard: for a multiline box the outer one is only the scroller
  // around the text.
  if (const GtkControlView* view = ViewOf(control)) gtk_widget_grab_focus(view->Inner());
}

GtkWidget* ControlOuterWidget(HWND control) {
  const GtkControlView* view = ViewOf(control);
  return view ? view->Outer() : nullptr;
}

GtkWidget* ControlInnerWidget(HWND control) {
  const GtkControlView* view = ViewOf(control);
  // The inner widget is given out only while the outer one lives, since that is the one whose end
  // is tracked.
  return view && view->Outer() ? view->Inner() : nullptr;
}

GtkWidget* DialogWindowWidget(HWND dialog) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end()) return nullptr;
  // For a page this is the window of the dialog around it, reached through the shared area.
  return it->second.window ? it->second.window : gtk_widget_get_toplevel(it->second.area);
}

bool DialogAreaOrigin(HWND dialog, POINT* origin) {
  const auto it = Widgets().find(dialog);
  if (it == Widgets().end()) return false;
  *origin = it->second.origin;
  return true;
}

void SyncDisplay() {
  // This waits until the server has handled all requests so far, so a window just hidden or
  // destroyed is really gone. Without a display it does nothing.
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
}

std::bitset<256> KeyboardKeysDown() {
  std::bitset<256> down;
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  // On a display other than X11 the keys cannot be asked for, and the set comes back empty.
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return down;
  char held[32] = {};
  // The server fills in one bit per key code, eight to a byte: code 38 is bit 6 of byte 4.
  XQueryKeymap(gdk_x11_display_get_xdisplay(display), held);
  for (size_t code = 0; code < down.size(); ++code)
    down[code] = (held[code / 8] & (1 << (code % 8))) != 0;
#endif
  return down;
}

bool KeyNamesHeldNow(std::vector<std::string>* names) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  // False means that the keys are not known, which differs from true with an empty list, when none
  // is held.
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  *names = KeyNames(KeyboardKeysDown());
  return true;
#else
  (void)names;
  return false;
#endif
}

bool RunModalLoop(const std::function<bool()>& done, GtkWidget* modalWindow) {
  // The focus is noted before the loop runs any message, since those may move it.
  const HWND focused = GetForegroundWindow();
  QueuePump pump;
  std::bitset<256> heldFromBefore;
  gulong keyFilter = 0;
  if (modalWindow != nullptr) {
    ModalWindows().push_back(modalWindow);
    // The keys are read before the filter is connected, so its first event already meets the right
    // set. The toolkit emits "event" ahead of the key signals, so a swallowed press never reaches
    // OnKeyPress.
    heldFromBefore = KeyboardKeysDown();
    keyFilter =
        g_signal_connect(modalWindow, "event", G_CALLBACK(DropKeysHeldFromBefore), &heldFromBefore);
  }
  // The source also keeps the loop awake: the iteration below blocks, but is woken about every 10
  // ms, so done() is asked again even when nothing else happens.
  const guint source = g_timeout_add(10, PumpSource, &pump);
  while (!done() && !pump.quit) g_main_context_iteration(nullptr, TRUE);
  // The source points at pump, a local, so it must be gone before this function returns.
  g_source_remove(source);
  if (modalWindow != nullptr) {
    // The filter points at a local as well. The modal window must still exist here, so whatever
    // ends the loop must not destroy it first.
    if (keyFilter != 0) g_signal_handler_disconnect(modalWindow, keyFilter);
    std::vector<GtkWidget*>& windows = ModalWindows();
    windows.erase(std::find(windows.begin(), windows.end(), modalWindow));
  }
  // The window that had the focus has it again when the dialog or menu is gone.
  if (focused != nullptr) TakeFocus(focused);
  // The keys still down, such as the Escape that closed the dialog, are passed on by name, and
  // only after a loop that had a modal window.
  if (modalWindow != nullptr) HoldKeysPressedElsewhere(KeyNames(KeyboardKeysDown()));
  // This loop took WM_QUIT out of the queue, so it is posted again for the loop around it, and
  // false tells the caller that the dialog was not ended in the normal way.
  if (pump.quit) PostQuitMessage(pump.quitCode);
  return !pump.quit;
}

bool ModalWindowShown() { return !ModalWindows().empty(); }

void BringModalWindowForward() {
  if (ModalWindows().empty()) return;
  // With nested dialogs the last is the innermost, the one whose loop is running.
  TakeToolkitFocus(ModalWindows().back());
}

void StandForOwner(GtkWidget* window, HWND owner) {
#ifdef GDK_WINDOWING_X11
  const unsigned long ownerId = owner != nullptr ? GetX11WindowId(owner) : 0;
  GdkDisplay* display = gtk_widget_get_display(window);
  // Without an owner, or on a display other than X11, the window simply stands alone.
  if (ownerId == 0 || !GDK_IS_X11_DISPLAY(display)) return;
  // The owner's stand-in is the display's for the rest of the run: the toolkit keeps no reference
  // of its own to a window's transient parent.
  GdkWindow* ownerWindow = gdk_x11_window_lookup_for_display(display, ownerId);
  if (ownerWindow == nullptr)
    ownerWindow = gdk_x11_window_foreign_new_for_display(display, ownerId);
  if (ownerWindow == nullptr) return;
  // The link is made between GDK windows, and the dialog's exists only once the widget is
  // realized, which is before it is first shown.
  gtk_widget_realize(window);
  gdk_window_set_transient_for(gtk_widget_get_window(window), ownerWindow);
#else
  (void)window;
  (void)owner;
#endif
}

bool PumpQueueOnce(uint32_t waitMs) {
  MSG msg;
  bool any = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is put back, so that the caller's own loop finds it too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    any = true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (!any && waitMs > 0) {
    // It sleeps only when no message was waiting, and no longer than to the next timer: asked for
    // 50 ms with a timer due in 12, it sleeps 12.
    const uint32_t wait = std::min(waitMs, MillisecondsToNextTimer());
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  return true;
}
