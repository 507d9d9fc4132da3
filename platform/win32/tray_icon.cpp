// Tray icons through GtkStatusIcon where the desktop embeds one; the left click comes back as the
// button-up of the left button, the context-menu request as that of the right one.
#include "platform/win32/tray_icon.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/toolkit_pump.h"

// Keeps a map of tray icons by window and id, each backed either by a GtkStatusIcon or, when a
// hook is set, by the hook's answer alone. Shell_NotifyIconA passes each request to the add,
// modify or delete step, which keeps map, status icon and pump hold in line. Clicks travel the
// other way: the GTK signal handler reads the key attached to the status icon, looks the entry up
// and posts the callback message to the window. The map has no lock of its own, so its users have
// to share one thread.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace {

constexpr auto kEmbedWait = std::chrono::milliseconds(500);
constexpr const char* kIconName = "applications-utilities";

struct TrayIcon {
  // Zero means that no callback message was given; clicks on such an icon are dropped.
  UINT callbackMessage = 0;
  GtkStatusIcon* status = nullptr;  // null when the hook answered
};

struct TrayIcons {
  std::map<std::pair<HWND, UINT>, TrayIcon> icons;
  std::function<BOOL(DWORD, const NOTIFYICONDATAA&)> hook;
};

TrayIcons& Tray() {
  static auto* tray = new TrayIcons;
  return *tray;
}

std::string Tip(const NOTIFYICONDATAA& data) {
  // The length stops at the array's 128 bytes, so a tip that fills it without a terminator is not
  // read past its end.
  return std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip));
}

// Clicks are posted: the window sees them from its queue, as it would from the desktop.
void PostClick(GtkStatusIcon* status, UINT mouseMessage) {
  const auto* key =
      static_cast<std::pair<HWND, UINT>*>(g_object_get_data(G_OBJECT(status), "corvalis-key"));
  if (key == nullptr) return;
  const auto it = Tray().icons.find(*key);
  // The entry is looked up afresh for each click, so a click on an icon no longer in the map posts
  // nothing.
  if (it == Tray().icons.end() || it->second.callbackMessage == 0) return;
  PostMessageA(key->first, it->second.callbackMessage, key->second,
               static_cast<LPARAM>(mouseMessage));
}

void TrayIconOnActivate(GtkStatusIcon* status, gpointer) { PostClick(status, WM_LBUTTONUP); }
void OnPopupMenu(GtkStatusIcon* status, guint, guint, gpointer) { PostClick(status, WM_RBUTTONUP); }

// GObject calls this when the status icon drops its data, which ties the key's lifetime to the
// icon.
void FreeKey(gpointer key) { delete static_cast<std::pair<HWND, UINT>*>(key); }

// A status icon the desktop embeds within a moment, or null.
GtkStatusIcon* MakeStatusIcon(const NOTIFYICONDATAA& data) {
  if (DialogsHeadless()) return nullptr;
  GtkStatusIcon* status = gtk_status_icon_new_from_icon_name(kIconName);
  if (data.uFlags & NIF_TIP)
    gtk_status_icon_set_tooltip_text(status, Cp932ToUtf8(Tip(data)).c_str());
  gtk_status_icon_set_visible(status, TRUE);
  const auto deadline = std::chrono::steady_clock::now() + kEmbedWait;
  while (!gtk_status_icon_is_embedded(status) && std::chrono::steady_clock::now() < deadline) {
    // Embedding is settled through toolkit events, so the loop must keep running them. The call
    // does not block, which lets the 500 ms deadline be checked on each turn.
    g_main_context_iteration(nullptr, FALSE);
  }
  if (gtk_status_icon_is_embedded(status)) return status;
  DialogLog("TrayIcon: no notification area embeds the icon");
  // Drops the reference from creation; a refused icon leaves neither a map entry nor a pump hold
  // behind.
  g_object_unref(status);
  return nullptr;
}

BOOL TrayIconAdd(const NOTIFYICONDATAA& data) {
  TrayIcons& tray = Tray();
  const std::pair<HWND, UINT> key{data.hWnd, data.uID};
  // Checked before the hook or the desktop is asked, so a duplicate add has no effect on the icon
  // already there.
  if (tray.icons.count(key) != 0) return FALSE;
  TrayIcon icon;
  icon.callbackMessage = (data.uFlags & NIF_MESSAGE) ? data.uCallbackMessage : 0;
  if (tray.hook) {
    if (!tray.hook(NIM_ADD, data)) return FALSE;
  } else {
    icon.status = MakeStatusIcon(data);
    if (icon.status == nullptr) return FALSE;
    g_object_set_data_full(G_OBJECT(icon.status), "corvalis-key", new std::pair<HWND, UINT>(key),
                           FreeKey);
    g_signal_connect(icon.status, "activate", G_CALLBACK(TrayIconOnActivate), nullptr);
    g_signal_connect(icon.status, "popup-menu", G_CALLBACK(OnPopupMenu), nullptr);
    // One hold for each real icon, paired with the release in Delete; an icon answered by the hook
    // takes none.
    HoldToolkitPump();
  }
  // Stored last, so a refused icon never shows up in IsTrayIconShown.
  tray.icons[key] = icon;
  return TRUE;
}

BOOL Modify(const NOTIFYICONDATAA& data) {
  TrayIcons& tray = Tray();
  const auto it = tray.icons.find({data.hWnd, data.uID});
  if (it == tray.icons.end()) return FALSE;
  // A refusal by the hook leaves the stored callback message as it was.
  if (tray.hook && !tray.hook(NIM_MODIFY, data)) return FALSE;
  if (data.uFlags & NIF_MESSAGE) it->second.callbackMessage = data.uCallbackMessage;
  if (it->second.status && (data.uFlags & NIF_TIP)) {
    gtk_status_icon_set_tooltip_text(it->second.status, Cp932ToUtf8(Tip(data)).c_str());
  }
  return TRUE;
}

BOOL Delete(const NOTIFYICONDATAA& data) {
  TrayIcons& tray = Tray();
  const auto it = tray.icons.find({data.hWnd, data.uID});
  if (it == tray.icons.end()) return FALSE;
  // The hook's answer is ignored here: the entry goes either way.
  if (tray.hook) tray.hook(NIM_DELETE, data);
  // Decided by the entry, not by the hook, so an icon made before a hook was set still gives back
  // its reference and its pump hold.
  if (GtkStatusIcon* status = it->second.status) {
    gtk_status_icon_set_visible(status, FALSE);
    g_object_unref(status);
    ReleaseToolkitPump();
  }
  tray.icons.erase(it);
  return TRUE;
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  if (data == nullptr) return FALSE;
  switch (message) {
    case NIM_ADD: return TrayIconAdd(*data);
    case NIM_MODIFY: return Modify(*data);
    case NIM_DELETE: return Delete(*data);
    default: return FALSE;
  }
}

bool IsTrayIconShown(HWND hwnd, UINT id) { return Tray().icons.count({hwnd, id}) != 0; }

void SetTrayIconHook(std::function<BOOL(DWORD, const NOTIFYICONDATAA&)> hook) {
  Tray().hook = std::move(hook);
}

G_GNUC_END_IGNORE_DEPRECATIONS
