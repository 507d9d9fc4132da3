// Popup menus: a table of menus by handle; shown as a GTK menu, or answered by the test hook.
#include "platform/win32/popup_menu.h"

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_mnemonic.h"
#include "platform/win32/messages.h"

namespace {

struct MenuItem {
  UINT flags;
  UINT_PTR id;
  std::string text;  // CP932
};

struct Menus {
  std::map<uintptr_t, std::vector<MenuItem>> menus;
  uintptr_t next = 0x20000;
  std::function<UINT_PTR(HMENU)> hook;
};

Menus& TheMenus() {
  static auto* menus = new Menus;
  return *menus;
}

std::vector<MenuItem>* Find(HMENU menu) {
  const auto it = TheMenus().menus.find(reinterpret_cast<uintptr_t>(menu));
  return it == TheMenus().menus.end() ? nullptr : &it->second;
}

bool Choosable(const MenuItem& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

bool IsChoosable(const std::vector<MenuItem>& items, UINT_PTR id) {
  for (const MenuItem& item : items) {
    if (item.id == id && Choosable(item)) return true;
  }
  return false;
}

struct Tracking {
  UINT_PTR chosen = 0;
  bool done = false;
};

void OnActivate(GtkMenuItem*, gpointer data) {
  auto* tracking = static_cast<Tracking*>(g_object_get_data(G_OBJECT(data), "corvalis-tracking"));
  if (!tracking) return;
  tracking->chosen = reinterpret_cast<UINT_PTR>(g_object_get_data(G_OBJECT(data), "corvalis-id"));
}

void OnDeactivate(GtkMenuShell*, gpointer data) { static_cast<Tracking*>(data)->done = true; }

// The menu opens at the screen point it is given: a program's own call has no pointer event of the
// toolkit's to open it at.
UINT_PTR ShowMenu(const std::vector<MenuItem>& items, int x, int y) {
  Tracking tracking;
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& item : items) {
    GtkWidget* widget = nullptr;
    if (item.flags & MF_SEPARATOR) {
      widget = gtk_separator_menu_item_new();
    } else {
      const std::string label = ToolkitMnemonic(Cp932ToUtf8(item.text));
      widget = (item.flags & MF_CHECKED) ? gtk_check_menu_item_new_with_mnemonic(label.c_str())
                                         : gtk_menu_item_new_with_mnemonic(label.c_str());
      if (item.flags & MF_CHECKED)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
      gtk_widget_set_sensitive(widget, Choosable(item));
      g_object_set_data(G_OBJECT(widget), "corvalis-tracking", &tracking);
      g_object_set_data(G_OBJECT(widget), "corvalis-id", reinterpret_cast<gpointer>(item.id));
      g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), widget);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnDeactivate), &tracking);
  gtk_widget_show_all(menu);
  const GdkRectangle point{x, y, 1, 1};
  gtk_menu_popup_at_rect(GTK_MENU(menu), gdk_get_default_root_window(), &point,
                         GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  if (!gtk_widget_get_visible(menu)) tracking.done = true;
  RunModalLoop([&] { return tracking.done; });
  // "activate" follows "deactivate": let it arrive before judging.
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  gtk_widget_destroy(menu);
  SyncDisplay();
  return tracking.chosen;
}

}  // namespace

HMENU CreatePopupMenu() {
  Menus& menus = TheMenus();
  const uintptr_t handle = menus.next;
  menus.next += 4;
  menus.menus[handle] = {};
  return reinterpret_cast<HMENU>(handle);
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  std::vector<MenuItem>* items = Find(menu);
  if (!items) return FALSE;
  items->push_back({flags, id, (flags & MF_SEPARATOR) || !text ? "" : text});
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  return TheMenus().menus.erase(reinterpret_cast<uintptr_t>(menu)) ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) {
  const std::vector<MenuItem>* items = Find(menu);
  return items ? static_cast<int>(items->size()) : -1;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  const std::vector<MenuItem>* found = Find(menu);
  if (!found) return 0;
  const std::vector<MenuItem> items = *found;  // the owner may change the menu meanwhile
  UINT_PTR chosen = 0;
  if (const auto hook = TheMenus().hook) {
    chosen = hook(menu);
  } else if (DialogsHeadless()) {
    DialogLog("PopupMenu: no display, nothing chosen");
  } else {
    chosen = ShowMenu(items, x, y);
  }
  if (!IsChoosable(items, chosen)) chosen = 0;
  if (flags & TPM_RETURNCMD) return static_cast<int>(chosen);
  if (chosen == 0) return FALSE;
  if (!(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

void SetPopupMenuHook(std::function<UINT_PTR(HMENU)> hook) { TheMenus().hook = std::move(hook); }
