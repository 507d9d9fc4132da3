// Message boxes on GTK 3, or answered by their default button when there is no display.
#include "platform/win32/message_box.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_mnemonic.h"
#include "platform/win32/dialog_style.h"
#include "platform/win32/icon_pixbuf.h"
#include "platform/win32/window_icon.h"

namespace {

// "エラー" in CP932: the caption of a box that names none.
constexpr const char* kDefaultCaption = "\x83\x47\x83\x89\x81\x5B";

struct Button {
  const char* label;  // UTF-8, with the Windows access-key mark
  int answer;
};

std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"キャンセル", IDCANCEL}};
    case MB_YESNOCANCEL:
      return {{"はい(&Y)", IDYES}, {"いいえ(&N)", IDNO}, {"キャンセル", IDCANCEL}};
    case MB_YESNO: return {{"はい(&Y)", IDYES}, {"いいえ(&N)", IDNO}};
    default: return {{"OK", IDOK}};
  }
}

GtkMessageType IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
  }
}

// The number of the standard icon a box of the type shows (IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK); 0 for none.
int StandardIconNumber(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return 32513;
    case MB_ICONQUESTION: return 32514;
    case MB_ICONWARNING: return 32515;
    case MB_ICONINFORMATION: return 32516;
    default: return 0;
  }
}

// The standard icon stands left of the text, as the picture of its number beside the program
// (the toolkit's own icons need a theme that a bare system lacks); without the picture the box
// shows none.
void ShowStandardIcon(GtkWidget* box, UINT type) {
  constexpr int kIconSide = 32;
  const int number = StandardIconNumber(type);
  if (number == 0) return;
  GdkPixbuf* pixbuf =
      IconPixbuf(LoadIconA(nullptr, MAKEINTRESOURCEA(number)), kIconSide, kIconSide);
  if (!pixbuf) return;
  GtkWidget* picture = gtk_image_new_from_pixbuf(pixbuf);
  g_object_unref(pixbuf);
  gtk_widget_set_valign(picture, GTK_ALIGN_START);
  GtkWidget* text = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
  GtkWidget* row = gtk_widget_get_parent(text);
  gtk_box_pack_start(GTK_BOX(row), picture, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(row), picture, 0);
}

// Line breaks arrive as CR LF; the toolkit wants LF alone.
std::string ShownText(const char* text) {
  std::string utf8 = Cp932ToUtf8(text ? text : "");
  std::erase(utf8, '\r');
  return utf8;
}

void OnResponse(GtkDialog*, gint response, gpointer data) { *static_cast<gint*>(data) = response; }

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, IconOf(type), GTK_BUTTONS_NONE,
                                          "%s", ShownText(text).c_str());
  StyleDialogWindow(box);
  ShowStandardIcon(box, type);
  gtk_window_set_title(GTK_WINDOW(box), Cp932ToUtf8(caption).c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  // Placed as a box without an owner is: in the middle of the screen. Without a window manager
  // the toolkit would leave it at the top-left corner.
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  StandForOwner(box, owner);
  const bool hasCancel =
      (type & MB_TYPEMASK) == MB_OKCANCEL || (type & MB_TYPEMASK) == MB_YESNOCANCEL;
  // A yes/no question has no close box: it must be answered.
  gtk_window_set_deletable(GTK_WINDOW(box), hasCancel || (type & MB_TYPEMASK) == MB_OK);
  for (const Button& button : ButtonsOf(type)) {
    gtk_dialog_add_button(GTK_DIALOG(box), ToolkitMnemonic(button.label).c_str(), button.answer);
  }
  const int fallback = DefaultMessageBoxAnswer(type);
  gtk_dialog_set_default_response(GTK_DIALOG(box), fallback);
  gint response = 0;
  g_signal_connect(box, "response", G_CALLBACK(OnResponse), &response);
  gtk_widget_show_all(box);
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), fallback)) {
    gtk_widget_grab_focus(button);
  }
  const bool quit = !RunModalLoop([&] { return response != 0; }, box);
  gtk_widget_destroy(box);
  SyncDisplay();
  if (response > 0) return response;
  // Closed without a button (close box, Escape, the program quitting).
  if (quit || hasCancel) return hasCancel ? IDCANCEL : fallback;
  return (type & MB_TYPEMASK) == MB_OK ? IDOK : fallback;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
  const std::vector<Button> buttons = ButtonsOf(type);
  size_t index = 0;
  if ((type & MB_DEFMASK) == MB_DEFBUTTON2) index = 1;
  if ((type & MB_DEFMASK) == MB_DEFBUTTON3) index = 2;
  return buttons[index < buttons.size() ? index : 0].answer;
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (!caption) caption = kDefaultCaption;
  if (!text) text = "";
  int answer = RunMessageBoxHook(text, caption, type);
  if (answer == 0) {
    answer =
        DialogsHeadless() ? DefaultMessageBoxAnswer(type) : ShowBox(owner, text, caption, type);
  }
  DialogLog("MessageBox [%s] %s -> %d", caption, text, answer);
  return answer;
}
