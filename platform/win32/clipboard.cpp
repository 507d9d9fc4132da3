// The clipboard through GTK when there is a display; this run's copy answers reads either way.
#include "platform/win32/clipboard.h"

#include <gtk/gtk.h>

#include <mutex>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_hooks.h"

namespace {

// Keeps one process-wide text behind a mutex and passes each new text on to the desktop as UTF-8
// unless dialogs run headless. Setting and emptying work only between a successful open and its
// close, while reading needs no open. A read returns this program's own last text, so text copied
// in other programs is not seen here.
struct Clipboard {
  std::mutex mutex;
  bool open = false;
  std::string text;
};

Clipboard& TheClipboard() {
  static auto* clipboard = new Clipboard;
  return *clipboard;
}

void HandToDesktop(const std::string& textCp932) {
  if (DialogsHeadless()) return;
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  const std::string utf8 = Cp932ToUtf8(textCp932);
  gtk_clipboard_set_text(clipboard, utf8.c_str(), static_cast<gint>(utf8.size()));
  // Handed to the clipboard manager, so that the text outlives us.
  gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  gtk_clipboard_store(clipboard);
}

}  // namespace

BOOL OpenClipboard(HWND) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (clipboard.open) return FALSE;
  clipboard.open = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (!clipboard.open) return FALSE;
  clipboard.text.clear();
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (!clipboard.open) return FALSE;
  clipboard.open = false;
  return TRUE;
}

BOOL SetClipboardTextA(std::string_view textCp932) {
  // Without a zero byte find gives npos and substr takes the whole view; the bytes a, b, 0, c give
  // "ab".
  const std::string text(textCp932.substr(0, textCp932.find('\0')));
  {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return FALSE;
    clipboard.text = text;
  }
  // gtk_clipboard_store may run a main loop while it waits. The lock is already released, so a
  // callback that reads the clipboard then cannot deadlock on the non-recursive mutex.
  HandToDesktop(text);
  return TRUE;
}

std::string GetClipboardTextA() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  return clipboard.text;
}
