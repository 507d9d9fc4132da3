// Menus: a table of menus by handle, submenus as items that name another menu; a popup is shown as
// a GTK menu, or answered by the test hook.
#include "platform/win32/popup_menu.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dinput/input_feed.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_mnemonic.h"
#include "platform/win32/messages.h"
#include "platform/win32/scaled_client.h"

namespace {

struct MenuItem {
  UINT flags;
  UINT_PTR id;       // the command, or with MF_POPUP the submenu's handle
  std::string text;  // CP932
  UINT picture = kMenuPictureNone;
};

using MenuItems = std::vector<MenuItem>;

struct Menus {
  std::map<uintptr_t, MenuItems> menus;
  uintptr_t next = 0x20000;
  std::function<UINT_PTR(HMENU)> hook;
  POINT lastPoint{};
};

Menus& TheMenus() {
  static auto* menus = new Menus;
  return *menus;
}

MenuItems* PopupMenuFind(HMENU menu) {
  const auto it = TheMenus().menus.find(reinterpret_cast<uintptr_t>(menu));
  return it == TheMenus().menus.end() ? nullptr : &it->second;
}

HMENU SubMenuOf(const MenuItem& item) {
  return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

// An item named by position or by command: the list holding it and its index there.
struct ItemPlace {
  HMENU menu = nullptr;
  MenuItems* items = nullptr;
  size_t index = 0;

  explicit operator bool() const { return items != nullptr; }
  MenuItem& item() const { return (*items)[index]; }
};

ItemPlace FindByCommand(HMENU menu, UINT id) {
  MenuItems* items = PopupMenuFind(menu);
  if (!items) return {};
  for (size_t i = 0; i < items->size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (const HMENU sub = SubMenuOf(item)) {
      if (const ItemPlace inner = FindByCommand(sub, id)) return inner;
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      return {menu, items, i};
    }
  }
  return {};
}

ItemPlace FindItem(HMENU menu, UINT item, UINT flags) {
  if (!(flags & MF_BYPOSITION)) return FindByCommand(menu, item);
  MenuItems* items = PopupMenuFind(menu);
  if (!items || item >= items->size()) return {};
  return {menu, items, item};
}

bool Choosable(const MenuItem& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// Whether `inner` is `menu` or lies in one of its submenus.
bool Contains(HMENU menu, HMENU inner) {
  if (menu == inner) return true;
  const MenuItems* items = PopupMenuFind(menu);
  if (!items) return false;
  for (const MenuItem& item : *items) {
    if (const HMENU sub = SubMenuOf(item); sub && Contains(sub, inner)) return true;
  }
  return false;
}

// A copy of the menu and its submenus, taken before the owner may change them.
struct MenuTree {
  MenuItem item;
  std::vector<MenuTree> children;
};

std::vector<MenuTree> Snapshot(HMENU menu) {
  std::vector<MenuTree> tree;
  const MenuItems* items = PopupMenuFind(menu);
  if (!items) return tree;
  for (const MenuItem& item : *items) {
    const HMENU sub = SubMenuOf(item);
    tree.push_back({item, sub ? Snapshot(sub) : std::vector<MenuTree>{}});
  }
  return tree;
}

bool IsChoosable(const std::vector<MenuTree>& tree, UINT_PTR id) {
  for (const MenuTree& node : tree) {
    if (!Choosable(node.item)) continue;
    if (node.item.flags & MF_POPUP) {
      if (IsChoosable(node.children, id)) return true;
    } else if (node.item.id == id) {
      return true;
    }
  }
  return false;
}

// The owner sets the states of the menu and its submenus, as it would when each opens.
void InitMenuPopups(HWND owner, HMENU menu, int position) {
  SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), position);
  const MenuItems* items = PopupMenuFind(menu);
  if (!items) return;
  const MenuItems copy = *items;
  for (size_t i = 0; i < copy.size(); ++i) {
    if (const HMENU sub = SubMenuOf(copy[i])) InitMenuPopups(owner, sub, static_cast<int>(i));
  }
}

struct Tracking {
  UINT_PTR chosen = 0;
  bool done = false;
  const MenuBarSource* bar = nullptr;  // the bar the menu dropped from, if any
  int nextTitle = -1;
  std::map<guint16, guint> keysDown;  // hardware key code to key value, pressed in the menu
};

void OnActivate(GtkMenuItem*, gpointer data) {
  auto* tracking = static_cast<Tracking*>(g_object_get_data(G_OBJECT(data), "corvalis-tracking"));
  if (!tracking) return;
  tracking->chosen = reinterpret_cast<UINT_PTR>(g_object_get_data(G_OBJECT(data), "corvalis-id"));
}

void OnDeactivate(GtkMenuShell*, gpointer data) { static_cast<Tracking*>(data)->done = true; }

// The menu takes the keys while it is open; the ones still down when it closes are not the game's.
gboolean OnMenuKey(GtkWidget*, GdkEventKey* key, gpointer data) {
  auto* tracking = static_cast<Tracking*>(data);
  if (key->type == GDK_KEY_PRESS)
    tracking->keysDown[key->hardware_keycode] = key->keyval;
  else
    tracking->keysDown.erase(key->hardware_keycode);
  return FALSE;
}

// Of the keys pressed in the menu, the names of those the keyboard still holds.
std::vector<std::string> KeysStillDown(const std::map<guint16, guint>& keys) {
  std::vector<std::string> names;
  if (keys.empty()) return names;
  const std::bitset<256> held = KeyboardKeysDown();
  for (const auto& [code, value] : keys) {
    if (code >= 256 || !held.test(code)) continue;
    if (const gchar* name = gdk_keyval_name(gdk_keyval_to_lower(value))) names.emplace_back(name);
  }
  return names;
}

GtkWidget* BuildMenu(const std::vector<MenuTree>& tree, Tracking& tracking);

// A label with its access key; the default item's in bold.
GtkWidget* MnemonicLabel(const std::string& textUtf8, bool bold, GtkWidget* item) {
  const std::string mnemonic = ToolkitMnemonic(textUtf8);
  GtkWidget* label = gtk_label_new_with_mnemonic(mnemonic.c_str());
  if (bold) {
    gchar* escaped = g_markup_escape_text(mnemonic.c_str(), -1);
    gtk_label_set_markup_with_mnemonic(GTK_LABEL(label),
                                       (std::string("<b>") + escaped + "</b>").c_str());
    g_free(escaped);
  }
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), item);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  return label;
}

// The item's text; a part after a tab (the key that does the same) stands at the right.
GtkWidget* ItemLabel(const std::string& textCp932, bool bold, GtkWidget* item) {
  const size_t tab = textCp932.find('\t');
  GtkWidget* label = MnemonicLabel(Cp932ToUtf8(textCp932.substr(0, tab)), bold, item);
  if (tab == std::string::npos) return label;
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  GtkWidget* keys = gtk_label_new(Cp932ToUtf8(textCp932.substr(tab + 1)).c_str());
  gtk_style_context_add_class(gtk_widget_get_style_context(keys), "accelerator");
  gtk_box_pack_end(GTK_BOX(row), keys, FALSE, FALSE, 0);
  return row;
}

GtkWidget* BuildItem(const MenuTree& node, Tracking& tracking) {
  const MenuItem& item = node.item;
  if (item.flags & MF_SEPARATOR) return gtk_separator_menu_item_new();
  const bool checked = (item.flags & MF_CHECKED) && !(item.flags & MF_POPUP);
  GtkWidget* widget = checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
  if (checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
  GtkWidget* label = ItemLabel(item.text, (item.flags & MF_DEFAULT) != 0, widget);
  if (item.picture == kMenuPictureClose) {
    // The picture before the text, in a row that keeps the label (and its keys) after it.
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_start(GTK_BOX(row),
                       gtk_image_new_from_icon_name("window-close", GTK_ICON_SIZE_MENU), FALSE,
                       FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
    label = row;
  }
  gtk_container_add(GTK_CONTAINER(widget), label);
  gtk_widget_set_sensitive(widget, Choosable(item));
  if (item.flags & MF_POPUP) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), BuildMenu(node.children, tracking));
    return widget;
  }
  g_object_set_data(G_OBJECT(widget), "corvalis-tracking", &tracking);
  g_object_set_data(G_OBJECT(widget), "corvalis-id", reinterpret_cast<gpointer>(item.id));
  g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), widget);
  return widget;
}

GtkWidget* BuildMenu(const std::vector<MenuTree>& tree, Tracking& tracking) {
  GtkWidget* menu = gtk_menu_new();
  g_signal_connect(menu, "key-press-event", G_CALLBACK(OnMenuKey), &tracking);
  g_signal_connect(menu, "key-release-event", G_CALLBACK(OnMenuKey), &tracking);
  for (const MenuTree& node : tree)
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), BuildItem(node, tracking));
  return menu;
}

int BarTitleAt(const Tracking& tracking, double rootX, double rootY) {
  const POINT point{static_cast<LONG>(rootX), static_cast<LONG>(rootY)};
  return tracking.bar->titleAt(point);
}

// The pointer on another title of the bar closes this menu for that title's.
gboolean OnBarMotion(GtkWidget* menu, GdkEventMotion* motion, gpointer data) {
  auto* tracking = static_cast<Tracking*>(data);
  const int title = BarTitleAt(*tracking, motion->x_root, motion->y_root);
  if (title < 0 || title == tracking->bar->title) return FALSE;
  tracking->nextTitle = title;
  gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
  return TRUE;
}

// A release on the menu's own title ends the click that opened it, whenever it comes.
gboolean OnBarRelease(GtkWidget*, GdkEventButton* button, gpointer data) {
  const auto* tracking = static_cast<const Tracking*>(data);
  return BarTitleAt(*tracking, button->x_root, button->y_root) == tracking->bar->title;
}

// The event the toolkit opens a menu for. The key or click that asked for the menu reached the
// program by another way than the toolkit's, so the toolkit has none of its own: this one says what
// it would otherwise guess, the pointer with no button held and no time, without its warning.
GdkEvent* OpeningEvent(GdkWindow* window) {
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.time = GDK_CURRENT_TIME;
  event->button.button = 0;
  gdk_event_set_device(
      event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
  return event;
}

// The menu opens at the screen point it is given: a program's own call has no pointer event of the
// toolkit's to open it at.
MenuBarOutcome ShowMenu(const std::vector<MenuTree>& tree, int x, int y, const MenuBarSource* bar) {
  Tracking tracking;
  tracking.bar = bar;
  GtkWidget* menu = BuildMenu(tree, tracking);
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnDeactivate), &tracking);
  if (bar != nullptr) {
    g_signal_connect(menu, "motion-notify-event", G_CALLBACK(OnBarMotion), &tracking);
    g_signal_connect(menu, "button-release-event", G_CALLBACK(OnBarRelease), &tracking);
  }
  gtk_widget_show_all(menu);
  const GdkRectangle point{x, y, 1, 1};
  GdkWindow* screen = gdk_get_default_root_window();
  GdkEvent* opening = OpeningEvent(screen);
  gtk_menu_popup_at_rect(GTK_MENU(menu), screen, &point, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, opening);
  gdk_event_free(opening);
  if (!gtk_widget_get_visible(menu)) {
    OutputDebugStringA("TrackPopupMenu: the menu could not take the pointer and keyboard\n");
    tracking.done = true;
  }
  RunModalLoop([&] { return tracking.done; });
  // "activate" follows "deactivate": let it arrive before judging.
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  // A key that closed the menu and is still held (Escape held a while) repeats into the game's
  // window from now on, which never saw it go down: its repeats are not the game's presses.
  HoldKeysPressedElsewhere(KeysStillDown(tracking.keysDown));
  gtk_widget_destroy(menu);
  SyncDisplay();
  return {tracking.chosen, tracking.nextTitle};
}

}  // namespace

HMENU CreateMenu() { return CreatePopupMenu(); }

HMENU CreatePopupMenu() {
  Menus& menus = TheMenus();
  const uintptr_t handle = menus.next;
  menus.next += 4;
  menus.menus[handle] = {};
  return reinterpret_cast<HMENU>(handle);
}

namespace {

// The item AppendMenuA would add; nothing when it names an unknown submenu or one that would hold
// the menu itself.
std::optional<MenuItem> NewItem(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  if (flags & MF_POPUP) {
    const auto sub = reinterpret_cast<HMENU>(id);
    if (!PopupMenuFind(sub) || Contains(sub, menu)) return std::nullopt;
  }
  return MenuItem{flags & ~MF_BYPOSITION, id, (flags & MF_SEPARATOR) || !text ? "" : text};
}

// Sets the flags of `mask` to those of `flags`; the previous ones, or -1 with no such item.
UINT SetItemFlags(HMENU menu, UINT item, UINT flags, UINT mask) {
  const ItemPlace place = FindItem(menu, item, flags);
  if (!place) return static_cast<UINT>(-1);
  UINT& itemFlags = place.item().flags;
  const UINT previous = itemFlags & mask;
  itemFlags = (itemFlags & ~mask) | (flags & mask);
  return previous;
}

// Takes the item out; with `destroy` the submenu it opened goes too.
BOOL TakeOut(HMENU menu, UINT item, UINT flags, bool destroy) {
  const ItemPlace place = FindItem(menu, item, flags);
  if (!place) return FALSE;
  const HMENU sub = SubMenuOf(place.item());
  place.items->erase(place.items->begin() + static_cast<std::ptrdiff_t>(place.index));
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}

}  // namespace

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  MenuItems* items = PopupMenuFind(menu);
  if (!items) return FALSE;
  std::optional<MenuItem> item = NewItem(menu, flags, id, text);
  if (!item) return FALSE;
  items->push_back(std::move(*item));
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  const MenuItems* items = PopupMenuFind(menu);
  if (!items) return FALSE;
  const MenuItems doomed = *items;
  TheMenus().menus.erase(reinterpret_cast<uintptr_t>(menu));
  for (const MenuItem& item : doomed) {
    if (const HMENU sub = SubMenuOf(item)) DestroyMenu(sub);
  }
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  const MenuItems* items = PopupMenuFind(menu);
  return items ? static_cast<int>(items->size()) : -1;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuItems* items = PopupMenuFind(menu);
  if (!items || position < 0 || static_cast<size_t>(position) >= items->size()) return nullptr;
  return SubMenuOf((*items)[static_cast<size_t>(position)]);
}

UINT GetMenuItemID(HMENU menu, int position) {
  if (position < 0) return static_cast<UINT>(-1);
  const ItemPlace place = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!place || (place.item().flags & (MF_POPUP | MF_SEPARATOR))) return static_cast<UINT>(-1);
  return static_cast<UINT>(place.item().id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const ItemPlace place = FindItem(menu, item, flags);
  return place ? place.item().flags : static_cast<UINT>(-1);
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  const ItemPlace place = FindItem(menu, item, flags);
  if (!place) return 0;
  const std::string& text = place.item().text;
  if (!buffer) return static_cast<int>(text.size());
  if (size <= 0) return 0;
  const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  text.copy(buffer, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  return SetItemFlags(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  return SetItemFlags(menu, item, flags, MF_CHECKED);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  MenuItems* items = PopupMenuFind(menu);
  if (!items) return FALSE;
  size_t chosen = items->size();
  if (item != static_cast<UINT>(-1)) {
    for (size_t i = 0; i < items->size() && chosen == items->size(); ++i) {
      const MenuItem& candidate = (*items)[i];
      const bool named =
          byPosition ? i == item
                     : !(candidate.flags & (MF_POPUP | MF_SEPARATOR)) && candidate.id == item;
      if (named) chosen = i;
    }
    if (chosen == items->size()) return FALSE;
  }
  for (size_t i = 0; i < items->size(); ++i) {
    UINT& flags = (*items)[i].flags;
    flags = i == chosen ? flags | MF_DEFAULT : flags & ~MF_DEFAULT;
  }
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
  const MenuItems* items = PopupMenuFind(menu);
  if (!items) return static_cast<UINT>(-1);
  for (size_t i = 0; i < items->size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (item.flags & MF_DEFAULT)
      return byPosition ? static_cast<UINT>(i) : static_cast<UINT>(item.id);
  }
  return static_cast<UINT>(-1);
}

BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, const char* text) {
  const ItemPlace place = FindItem(menu, item, flags);
  if (!place) return FALSE;
  const HMENU before = SubMenuOf(place.item());
  std::optional<MenuItem> replacement = NewItem(place.menu, flags, id, text);
  if (!replacement) return FALSE;
  replacement->picture = place.item().picture;
  place.item() = std::move(*replacement);
  if (before && before != SubMenuOf(place.item())) DestroyMenu(before);
  return TRUE;
}

BOOL SetMenuItemPicture(HMENU menu, UINT item, UINT flags, UINT picture) {
  const ItemPlace place = FindItem(menu, item, flags);
  if (!place || (picture != kMenuPictureNone && picture != kMenuPictureClose)) return FALSE;
  place.item().picture = picture;
  return TRUE;
}

UINT GetMenuItemPicture(HMENU menu, UINT item, UINT flags) {
  const ItemPlace place = FindItem(menu, item, flags);
  return place ? place.item().picture : kMenuPictureNone;
}

BOOL InsertMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, const char* text) {
  ItemPlace place = FindItem(menu, item, flags);
  MenuItems* items = PopupMenuFind(menu);
  const bool appended =
      (flags & MF_BYPOSITION) && items && (item == static_cast<UINT>(-1) || item == items->size());
  if (appended) place = {menu, items, items->size()};
  if (!place) return FALSE;
  std::optional<MenuItem> inserted = NewItem(place.menu, flags, id, text);
  if (!inserted) return FALSE;
  place.items->insert(place.items->begin() + static_cast<std::ptrdiff_t>(place.index),
                      std::move(*inserted));
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return TakeOut(menu, item, flags, false); }

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return TakeOut(menu, item, flags, true); }

namespace {

MenuBarOutcome Choose(HMENU menu, HWND owner, int position, int x, int y,
                      const MenuBarSource* bar) {
  if (!PopupMenuFind(menu)) return {};
  TheMenus().lastPoint = POINT{x, y};
  InitMenuPopups(owner, menu, position);
  const std::vector<MenuTree> tree = Snapshot(menu);  // the owner may change the menu meanwhile
  MenuBarOutcome outcome;
  if (const auto hook = TheMenus().hook) {
    outcome.command = hook(menu);
  } else if (DialogsHeadless()) {
    DialogLog("PopupMenu: no display, nothing chosen");
  } else {
    outcome = ShowMenu(tree, x, y, bar);
    if (owner != nullptr) QueuePointerNow(owner);
  }
  if (!IsChoosable(tree, outcome.command)) outcome.command = 0;
  return outcome;
}

}  // namespace

MenuBarOutcome DropMenuFromBar(HMENU menu, HWND owner, const MenuBarSource& bar, int x, int y) {
  return Choose(menu, owner, bar.title, x, y, &bar);
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  const UINT_PTR chosen = Choose(menu, owner, 0, x, y, nullptr).command;
  if (flags & TPM_RETURNCMD) return static_cast<int>(chosen);
  if (chosen == 0) return FALSE;
  if (!(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

POINT LastMenuPoint() { return TheMenus().lastPoint; }

void SetPopupMenuHook(std::function<UINT_PTR(HMENU)> hook) { TheMenus().hook = std::move(hook); }
