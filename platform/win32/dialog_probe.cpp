// Reading back what the toolkit shows: widget allocations translated into window pixels, labels,
// models and ranges as the widgets hold them, tip and menu windows found among the top-levels, and
// window pictures taken from the display.
#include "platform/win32/dialog_probe.h"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_units.h"

namespace {

// Translates the widget's own corner into its top-level and adds the allocated size, so right and
// bottom lie just past the last pixel: a corner at (10, 20) with an 80 by 24 allocation gives {10,
// 20, 90, 44}. On false the rectangle is left as it was.
bool WidgetRect(GtkWidget* widget, RECT* rect) {
  if (!widget || !gtk_widget_get_mapped(widget)) return false;
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  gint x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) return false;
  *rect = {x, y, x + gtk_widget_get_allocated_width(widget),
           y + gtk_widget_get_allocated_height(widget)};
  return true;
}

// The top-level's child area: where dialog units count from.
bool AreaOffset(GtkWidget* window, gint* x, gint* y) {
  GtkWidget* area = gtk_bin_get_child(GTK_BIN(window));
  return area && gtk_widget_translate_coordinates(area, window, 0, 0, x, y);
}

// Where the text sits depends on the widget: a frame's label widget, or a button's child (check
// boxes are buttons to GTK too). The result may be null or something other than a label, which is
// why CaptionOf tests it again.
GtkWidget* CaptionLabel(HWND control) {
  GtkWidget* inner = ControlInnerWidget(control);
  if (!inner) return nullptr;
  if (GTK_IS_LABEL(inner)) return inner;
  if (GTK_IS_FRAME(inner)) return gtk_frame_get_label_widget(GTK_FRAME(inner));
  if (GTK_IS_BUTTON(inner)) return gtk_bin_get_child(GTK_BIN(inner));
  return nullptr;
}

// gtk_label_get_label keeps the "_" marks that gtk_label_get_text would strip, so the caption
// comes back as it was set.
ShownCaption CaptionOf(GtkWidget* label) {
  if (!label || !GTK_IS_LABEL(label)) return {};
  return {gtk_label_get_label(GTK_LABEL(label)),
          gtk_label_get_use_underline(GTK_LABEL(label)) != 0};
}

// Lets the toolkit handle and draw everything it has pending.
void Settle() {
  // An empty queue does not mean the toolkit is done: timers, frame ticks and replies from the
  // display arrive later. Twenty rounds of draining with 10 ms pauses give them at least 200 ms;
  // the inner iteration never blocks.
  for (int round = 0; round < 20; ++round) {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    g_usleep(10000);
  }
  SyncDisplay();
}

// The pointer to the screen's corner, off every dialog: a tip it raised goes away.
void ParkPointer(GtkWidget* widget) {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  gdk_device_warp(gdk_seat_get_pointer(seat), gtk_widget_get_screen(widget), 0, 0);
}

// The order matters: the pointer leaves first, Settle then handles the events that take a tip
// down, and only after that is the window redrawn and read. A null or unmapped window gives an
// empty image and no file.
ShownImage Capture(GtkWidget* window, const std::string& pngPath) {
  if (!window || !gtk_widget_get_mapped(window)) return {};
  ParkPointer(window);
  Settle();
  GdkWindow* drawn = gtk_widget_get_window(window);
  // The whole window drawn now, as it stands: the picture never mixes two frames.
  gdk_window_invalidate_rect(drawn, nullptr, TRUE);
  // Paints the invalidated window and its children at once instead of waiting for the next frame
  // tick. The call is deprecated in GTK 3, hence the guards.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(drawn, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  SyncDisplay();
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(drawn, 0, 0, gdk_window_get_width(drawn),
                                                 gdk_window_get_height(drawn));
  if (!pixbuf) return {};
  ShownImage image{gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf), {}};
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf);
  // Widened before multiplying, so the product is not computed in int.
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Rows are found by the stride, not by width times channels, because a row may end in
      // padding: five pixels of three channels are 15 bytes, but the next row can start at byte
      // 16.
      const guchar* p = bytes + y * stride + x * channels;
      // Bytes 0x12, 0x34, 0x56 become 0x123456. A fourth channel is stepped over and the top byte
      // stays zero.
      image.pixels.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
  }
  const bool saved = gdk_pixbuf_save(pixbuf, pngPath.c_str(), "png", nullptr, nullptr);
  // The pixels were copied out above; the byte pointer must not be used once the pixbuf is
  // released.
  g_object_unref(pixbuf);
  return saved ? image : ShownImage{};
}

// The first mapped top-level that the test picks.
template <typename Pick>
GtkWidget* FindTopLevel(Pick pick) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* it = windows; it && !found; it = it->next) {
    auto* window = static_cast<GtkWidget*>(it->data);
    if (gtk_widget_get_mapped(window) && pick(window)) found = window;
  }
  // Frees the list's links only. The windows still belong to the toolkit, so the result is
  // borrowed and must not be released by the caller.
  g_list_free(windows);
  return found;
}

GtkWidget* ShownMessageBox() {
  return FindTopLevel([](GtkWidget* window) { return GTK_IS_MESSAGE_DIALOG(window); });
}

// A popup menu sits as the child of a top-level window of its own, so the search looks at each
// window's child. It returns the menu rather than that window; callers that need the window go
// back up with gtk_widget_get_toplevel.
GtkWidget* ShownMenu() {
  GtkWidget* window = FindTopLevel([](GtkWidget* window) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    return child && GTK_IS_MENU(child);
  });
  return window ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
}

// Called for each child of the action area; data is the caller's vector of captions. A button
// without a label gives null, which becomes an empty text since a std::string cannot be built from
// null.
void AddButtonCaption(GtkWidget* widget, gpointer data) {
  if (!GTK_IS_BUTTON(widget)) return;
  auto* captions = static_cast<std::vector<ShownCaption>*>(data);
  GtkButton* button = GTK_BUTTON(widget);
  captions->push_back({gtk_button_get_label(button) ? gtk_button_get_label(button) : "",
                       gtk_button_get_use_underline(button) != 0});
}

// An item's label is its child, or the first label in the rows that also show its picture (before
// it) or its keys (after it).
void AddMenuCaption(GtkWidget* widget, gpointer data) {
  // A separator is a menu item by type as well, so it has to be ruled out by name.
  // ShownMenuItemPoint uses the same test, and the two must stay alike for its index to match this
  // list.
  if (!GTK_IS_MENU_ITEM(widget) || GTK_IS_SEPARATOR_MENU_ITEM(widget)) return;
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  bool picture = false;
  // Goes down through nested boxes, taking the first part that is not an image at each level. For
  // a box of an image and an inner box of label and keys, the first pass notes the picture and
  // picks the inner box, the second picks the label. A box with nothing but images ends the walk
  // with null.
  while (child != nullptr && GTK_IS_BOX(child)) {
    GList* parts = gtk_container_get_children(GTK_CONTAINER(child));
    child = nullptr;
    for (GList* part = parts; part != nullptr && child == nullptr; part = part->next) {
      GtkWidget* shown = GTK_WIDGET(part->data);
      if (GTK_IS_IMAGE(shown)) {
        picture = true;
      } else {
        child = shown;
      }
    }
    g_list_free(parts);
  }
  // An item without a label still adds an empty caption, so positions in the list keep matching
  // the menu's items.
  ShownCaption caption = CaptionOf(child);
  caption.picture = picture;
  static_cast<std::vector<ShownCaption>*>(data)->push_back(caption);
}

// A top-level window's place on the screen and its size; false when it is not mapped.
bool TopLevelRect(GtkWidget* window, RECT* rect) {
  if (!window || !gtk_widget_get_mapped(window)) return false;
  gint x = 0, y = 0;
  // The origin is in screen coordinates, unlike WidgetRect's, which counts from the top-level.
  gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
  *rect = {x, y, x + gtk_widget_get_allocated_width(window),
           y + gtk_widget_get_allocated_height(window)};
  return true;
}

}  // namespace

bool ShownControlRect(HWND control, RECT* rect) {
  return WidgetRect(ControlOuterWidget(control), rect);
}

bool ShownDialogRect(HWND dialog, RECT* rect) {
  GtkWidget* window = DialogWindowWidget(dialog);
  POINT origin{};
  gint x = 0, y = 0;
  if (!window || !DialogAreaOrigin(dialog, &origin) || !AreaOffset(window, &x, &y)) return false;
  // The template is looked up again by the dialog's id, turned back into the form of a resource
  // name, because the size comes from the template and not from a widget.
  const DialogTemplate* shape = FindDialogTemplate(MAKEINTRESOURCEA(GetDialogTemplateId(dialog)));
  if (!shape) return false;
  // The origin is added before mapping so that each edge is rounded where it really lies. With a
  // base width of 6, an area at 3 that is 5 wide has edges 5 and 12, a width of 7 pixels; mapping
  // the 5 alone would give 8.
  const RECT units{origin.x, origin.y, origin.x + shape->cx, origin.y + shape->cy};
  const RECT pixels = MapDialogUnits(units, DialogFontBaseUnits());
  *rect = {x + pixels.left, y + pixels.top, x + pixels.right, y + pixels.bottom};
  return true;
}

bool ShownWindowRect(HWND dialog, RECT* rect) {
  return TopLevelRect(DialogWindowWidget(dialog), rect);
}

bool ShownTabPageRect(HWND tab, RECT* rect) {
  GtkWidget* notebook = ControlInnerWidget(tab);
  if (!notebook || !GTK_IS_NOTEBOOK(notebook)) return false;
  // A notebook without pages reports -1 here; the page looked up is then null and WidgetRect
  // returns false.
  const gint current = gtk_notebook_get_current_page(GTK_NOTEBOOK(notebook));
  return WidgetRect(gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook), current), rect);
}

ShownCaption ShownControlCaption(HWND control) { return CaptionOf(CaptionLabel(control)); }

bool ShownCaptionFits(HWND control) {
  GtkWidget* label = CaptionLabel(control);
  if (!label || !gtk_widget_get_mapped(label)) return false;
  const ControlState* state = FindControlState(control);
  // Only statics are judged as wrapped text; the other kinds must fit on one line.
  const bool wraps = state && state->kind == ControlKind::Static;
  const int width = gtk_widget_get_allocated_width(label);
  const int height = gtk_widget_get_allocated_height(label);
  RECT outer{};
  // The label may be allocated more height than the control shows, so it is held against the
  // control's rectangle before its own needs are measured.
  if (!ShownControlRect(control, &outer) || height > outer.bottom - outer.top) return false;
  gint minimum = 0, natural = 0;
  if (wraps) {
    // Asks how tall the text becomes when wrapped at the width it was given.
    gtk_widget_get_preferred_height_for_width(label, width, &minimum, &natural);
    return natural <= height;
  }
  // The natural width is the one that counts, since a label that can be shortened reports a
  // smaller minimum. A text of natural width 70 in a 64 pixel label does not fit.
  gtk_widget_get_preferred_width(label, &minimum, &natural);
  // Reuses the variable: from here on it holds the minimum height, not the width.
  gtk_widget_get_preferred_height(label, &minimum, nullptr);
  return natural <= width && minimum <= height;
}

std::string ShownControlTooltip(HWND control) {
  GtkWidget* widget = ControlOuterWidget(control);
  // The toolkit hands out a copy that has to be freed; g_free accepts null.
  gchar* text = widget ? gtk_widget_get_tooltip_text(widget) : nullptr;
  const std::string shown = text ? text : "";
  g_free(text);
  return shown;
}

std::vector<std::string> ShownControlItems(HWND control) {
  std::vector<std::string> items;
  GtkWidget* inner = ControlInnerWidget(control);
  if (inner && GTK_IS_NOTEBOOK(inner)) {
    GtkNotebook* notebook = GTK_NOTEBOOK(inner);
    for (gint i = 0; i < gtk_notebook_get_n_pages(notebook); ++i) {
      GtkWidget* label =
          gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, i));
      items.push_back(CaptionOf(label).text);
    }
    return items;
  }
  if (!inner || !GTK_IS_COMBO_BOX(inner)) return items;
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(inner));
  GtkTreeIter iter;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
       more = gtk_tree_model_iter_next(model, &iter)) {
    gchar* text = nullptr;
    // Column 0 must hold strings, as the value is written through a char pointer. It is a copy to
    // free, and -1 ends the list of columns.
    gtk_tree_model_get(model, &iter, 0, &text, -1);
    items.push_back(text ? text : "");
    g_free(text);
  }
  return items;
}

// The index counts in the order of ShownControlItems. Other kinds of control give -1, the same as
// a list with nothing selected.
int ShownControlSelection(HWND control) {
  GtkWidget* inner = ControlInnerWidget(control);
  if (inner && GTK_IS_NOTEBOOK(inner)) return gtk_notebook_get_current_page(GTK_NOTEBOOK(inner));
  return inner && GTK_IS_COMBO_BOX(inner) ? gtk_combo_box_get_active(GTK_COMBO_BOX(inner)) : -1;
}

std::vector<ShownColumn> ShownListColumns(HWND control) {
  std::vector<ShownColumn> columns;
  GtkWidget* inner = ControlInnerWidget(control);
  if (!inner || !GTK_IS_TREE_VIEW(inner)) return columns;
  GtkTreeView* view = GTK_TREE_VIEW(inner);
  for (guint i = 0; i < gtk_tree_view_get_n_columns(view); ++i) {
    GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i));
    columns.push_back({gtk_tree_view_column_get_title(column),
                       gtk_tree_view_column_get_fixed_width(column),
                       gtk_tree_view_column_get_visible(column) != 0});
  }
  return columns;
}

std::vector<std::vector<std::string>> ShownListRows(HWND control) {
  std::vector<std::vector<std::string>> rows;
  GtkWidget* inner = ControlInnerWidget(control);
  if (!inner || !GTK_IS_TREE_VIEW(inner)) return rows;
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(inner));
  if (!model) return rows;
  // Counts the model's columns, not the view's, so each row has a cell for every model column,
  // empty where no text is set. All of them must hold strings.
  const gint columns = gtk_tree_model_get_n_columns(model);
  GtkTreeIter iter;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
       more = gtk_tree_model_iter_next(model, &iter)) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (gint i = 0; i < columns; ++i) {
      gchar* text = nullptr;
      gtk_tree_model_get(model, &iter, i, &text, -1);
      cells.push_back(text ? text : "");
      g_free(text);
    }
  }
  return rows;
}

ShownRange ShownSliderRange(HWND control) {
  GtkWidget* inner = ControlInnerWidget(control);
  if (!inner || !GTK_IS_RANGE(inner)) return {};
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(inner));
  return {gtk_adjustment_get_lower(adjustment), gtk_adjustment_get_upper(adjustment),
          gtk_adjustment_get_value(adjustment)};
}

bool TooltipWindowShown() {
  return FindTopLevel([](GtkWidget* window) {
           // The tip window's type is private to GTK and has no type-check macro, so it is known
           // by its type name.
           return std::strcmp(G_OBJECT_TYPE_NAME(window), "GtkTooltipWindow") == 0;
         }) != nullptr;
}

bool MovePointerOver(HWND control) {
  GtkWidget* widget = ControlOuterWidget(control);
  if (!widget || !gtk_widget_get_mapped(widget)) return false;
  gint x = 0, y = 0;
  // The control's rectangle counts from the top-level, while the warp needs screen coordinates:
  // with the window at (100, 50) and a control at {10, 20, 90, 44} the pointer goes to (150, 82).
  gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(widget)), &x, &y);
  RECT rect{};
  if (!ShownControlRect(control, &rect)) return false;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  gdk_device_warp(gdk_seat_get_pointer(seat), gtk_widget_get_screen(widget),
                  x + (rect.left + rect.right) / 2, y + (rect.top + rect.bottom) / 2);
  SyncDisplay();
  return true;
}

ShownImage CaptureDialog(HWND dialog, const std::string& pngPath) {
  return Capture(DialogWindowWidget(dialog), pngPath);
}

std::vector<ShownCaption> ShownMessageBoxButtons() {
  std::vector<ShownCaption> captions;
  GtkWidget* box = ShownMessageBox();
  if (!box) return captions;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* buttons = gtk_dialog_get_action_area(GTK_DIALOG(box));
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_container_foreach(GTK_CONTAINER(buttons), AddButtonCaption, &captions);
  return captions;
}

bool ShownMessageBoxRect(RECT* rect) { return TopLevelRect(ShownMessageBox(), rect); }

ShownImage CaptureMessageBox(const std::string& pngPath) {
  return Capture(ShownMessageBox(), pngPath);
}

bool AnswerShownMessageBox(int answer) {
  GtkWidget* box = ShownMessageBox();
  if (!box) return false;
  // Emits the dialog's response signal with the answer as its response id; no button widget is
  // pressed.
  gtk_dialog_response(GTK_DIALOG(box), answer);
  return true;
}

std::vector<ShownCaption> ShownMenuItems() {
  std::vector<ShownCaption> captions;
  if (GtkWidget* menu = ShownMenu())
    gtk_container_foreach(GTK_CONTAINER(menu), AddMenuCaption, &captions);
  return captions;
}

ShownImage CaptureShownMenu(const std::string& pngPath) {
  GtkWidget* menu = ShownMenu();
  // Takes the window around the menu; without a menu, null makes Capture return an empty image.
  return Capture(menu != nullptr ? gtk_widget_get_toplevel(menu) : nullptr, pngPath);
}

bool ShownMenuItemPoint(size_t index, POINT* screen) {
  GtkWidget* menu = ShownMenu();
  if (menu == nullptr) return false;
  std::vector<GtkWidget*> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* child = children; child != nullptr; child = child->next) {
    GtkWidget* widget = GTK_WIDGET(child->data);
    if (GTK_IS_MENU_ITEM(widget) && !GTK_IS_SEPARATOR_MENU_ITEM(widget)) items.push_back(widget);
  }
  g_list_free(children);
  if (index >= items.size()) return false;
  GtkWidget* top = gtk_widget_get_toplevel(menu);
  GtkAllocation place{};
  gtk_widget_get_allocation(items[index], &place);
  int x = 0, y = 0, originX = 0, originY = 0;
  // Starts from the item's middle in its own coordinates: an item of 120 by 22 begins at (60, 11),
  // which is moved into the menu's window and then by that window's screen origin.
  if (!gtk_widget_translate_coordinates(items[index], top, place.width / 2, place.height / 2, &x,
                                        &y) ||
      gtk_widget_get_window(top) == nullptr)
    return false;
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  *screen = POINT{originX + x, originY + y};
  return true;
}

bool DismissShownMenu() {
  GtkWidget* menu = ShownMenu();
  if (!menu) return false;
  gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
  return true;
}
