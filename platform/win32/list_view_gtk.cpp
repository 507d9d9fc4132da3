// List views on GTK 3. A zero-width column is hidden, as it shows nothing on Windows either;
// texts are converted from CP932 as they are shown.
#include "platform/win32/list_view_gtk.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace {

// A list store needs at least one column, and a row keeps its own text even when the control has
// none.
gint ModelColumns(const ControlState& control) {
  return static_cast<gint>(std::max<size_t>(1, control.columns.size()));
}

// Compares the number and titles of the columns, not their widths, so a refresh with the same
// titles keeps a width the user dragged.
bool ColumnsShown(GtkTreeView* view, const ControlState& control) {
  if (gtk_tree_view_get_n_columns(view) != control.columns.size()) return false;
  for (size_t i = 0; i < control.columns.size(); ++i) {
    GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i));
    const ListColumn& wanted = control.columns[i];
    if (Cp932ToUtf8(wanted.title) != gtk_tree_view_column_get_title(column)) return false;
  }
  return true;
}

void MakeColumns(GtkTreeView* view, const ControlState& control) {
  // The remaining columns move down after each removal, so index 0 is removed until none is left.
  while (gtk_tree_view_get_n_columns(view) > 0) {
    gtk_tree_view_remove_column(view, gtk_tree_view_get_column(view, 0));
  }
  std::vector<GType> types(static_cast<size_t>(ModelColumns(control)), G_TYPE_STRING);
  GtkListStore* store = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
  gtk_tree_view_set_model(view, GTK_TREE_MODEL(store));
  // The view holds its own reference to the store; dropping this one lets the store go when the
  // view or its model does.
  g_object_unref(store);
  for (size_t i = 0; i < control.columns.size(); ++i) {
    const ListColumn& wanted = control.columns[i];
    // Binds view column i to model column i, the order in which SetCells writes.
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        Cp932ToUtf8(wanted.title).c_str(), gtk_cell_renderer_text_new(), "text",
        static_cast<gint>(i), nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    // The toolkit's fixed width must be at least 1, so a zero width is expressed by hiding the
    // column below.
    gtk_tree_view_column_set_fixed_width(column, std::max(1, wanted.width));
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_column_set_visible(column, wanted.width > 0);
    gtk_tree_view_append_column(view, column);
  }
}

void SetCells(GtkListStore* store, GtkTreeIter* iter, const std::vector<std::string>& cells,
              gint columns) {
  for (gint i = 0; i < columns; ++i) {
    const size_t at = static_cast<size_t>(i);
    // A row shorter than the column count shows empty cells for the rest.
    const std::string text = at < cells.size() ? Cp932ToUtf8(cells[at]) : std::string();
    gtk_list_store_set(store, iter, i, text.c_str(), -1);
  }
}

// Null until MakeColumns has given the view its first model.
GtkListStore* StoreOf(GtkWidget* treeView) {
  return GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(treeView)));
}

}  // namespace

// Returns the scrolled frame for placing in the dialog and hands out the inner tree view, which is
// the widget ShowListView and ShowListRow expect.
GtkWidget* MakeListViewWidget(GtkWidget** treeView) {
  GtkWidget* view = gtk_tree_view_new();
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), TRUE);
  gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(view), GTK_TREE_VIEW_GRID_LINES_VERTICAL);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  *treeView = view;
  return scrolled;
}

void ShowListView(GtkWidget* treeView, const ControlState& control) {
  GtkTreeView* view = GTK_TREE_VIEW(treeView);
  // Columns are rebuilt only when they differ; the rows are cleared and filled anew each time.
  if (gtk_tree_view_get_model(view) == nullptr || !ColumnsShown(view, control)) {
    MakeColumns(view, control);
  }
  GtkListStore* store = StoreOf(treeView);
  gtk_list_store_clear(store);
  for (const std::vector<std::string>& cells : control.rows) {
    GtkTreeIter iter;
    gtk_list_store_append(store, &iter);
    SetCells(store, &iter, cells, ModelColumns(control));
  }
}

// Compares row counts to tell an insertion from a change. With five rows in the state, four shown
// means the row is new, five shown means it changed, and other counts redraw the whole list.
// Column changes must go through ShowListView first, because the store's column count is fixed
// when it is made.
void ShowListRow(GtkWidget* treeView, const ControlState& control, size_t row) {
  GtkListStore* store = StoreOf(treeView);
  const size_t shown =
      store ? static_cast<size_t>(gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store), nullptr))
            : 0;
  GtkTreeIter iter;
  const gint at = static_cast<gint>(row);
  // One row short: this row is taken as the missing one and inserted at its index, then filled
  // below.
  if (store && row < control.rows.size() && shown + 1 == control.rows.size()) {
    gtk_list_store_insert(store, &iter, at);
  } else if (!store || row >= shown || shown != control.rows.size() ||
             !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, at)) {
    // Also the path for a view without a model, as ShowListView builds one.
    ShowListView(treeView, control);
    return;
  }
  SetCells(store, &iter, control.rows[row], ModelColumns(control));
}
