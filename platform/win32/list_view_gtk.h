// A list view on the toolkit: a tree view of text columns with headers in a scrolled window, its
// model a list store of one text per column.
#pragma once

#include "platform/win32/dialog_controls.h"

typedef struct _GtkWidget GtkWidget;

// The scrolled window that sits at the control's rectangle; `treeView` receives the tree view.
GtkWidget* MakeListViewWidget(GtkWidget** treeView);
// Shows the state's columns and every row (the model is made anew when the columns changed).
void ShowListView(GtkWidget* treeView, const ControlState& control);
// Shows the cells of one row, changed or just inserted; the whole list when the shown rows no
// longer match the state.
void ShowListRow(GtkWidget* treeView, const ControlState& control, size_t row);
