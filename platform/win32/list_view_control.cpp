// List view state: a row holds one cell per column, the first being the item's own text; a
// column inserted between others moves the later cells of every row along with it.
#include "platform/win32/list_view_control.h"

#include <algorithm>

namespace {

// A text pointer counts only when its mask bit is set; an unset bit or a null pointer gives an
// empty string.
std::string TextOf(UINT mask, UINT flag, const char* text) {
  return (mask & flag) != 0 && text != nullptr ? text : "";
}

void RefreshListView(const ControlState& control) {
  if (control.view) control.view->Refresh(control);
}

LRESULT InsertColumn(ControlState& control, WPARAM index, const LVCOLUMNA* column) {
  if (column == nullptr) return -1;
  // An index past the end appends: with two columns, index 5 becomes 2, and 2 is what the caller
  // gets back.
  const size_t at = std::min<size_t>(index, control.columns.size());
  ListColumn inserted{TextOf(column->mask, LVCF_TEXT, column->pszText),
                      (column->mask & LVCF_WIDTH) != 0 ? std::max(0, column->cx) : 0};
  control.columns.insert(control.columns.begin() + static_cast<long>(at), std::move(inserted));
  for (std::vector<std::string>& cells : control.rows) {
    // Cells from this position on move right, keeping each text under its column. The clamp covers
    // a row with fewer cells than the index.
    cells.insert(cells.begin() + static_cast<long>(std::min(at, cells.size())), std::string());
  }
  RefreshListView(control);
  return static_cast<LRESULT>(at);
}

// A new row at the item's index (the end when beyond it); its sub-item must be 0.
LRESULT InsertItem(ControlState& control, const LVITEMA* item) {
  if (item == nullptr || item->iSubItem != 0) return -1;
  // A negative index inserts at the top, one beyond the end appends.
  const size_t at =
      std::min<size_t>(static_cast<size_t>(std::max(0, item->iItem)), control.rows.size());
  // Even without columns a row has one cell, so the item's own text always has a place.
  std::vector<std::string> cells(std::max<size_t>(1, control.columns.size()));
  cells[0] = TextOf(item->mask, LVIF_TEXT, item->pszText);
  control.rows.insert(control.rows.begin() + static_cast<long>(at), std::move(cells));
  if (control.view) control.view->RefreshRow(control, at);
  return static_cast<LRESULT>(at);
}

// Writes the text whatever the item's mask says; a null text empties the cell. With three columns,
// sub-items 0 to 2 are accepted.
LRESULT SetItemText(ControlState& control, WPARAM row, const LVITEMA* item) {
  if (item == nullptr || row >= control.rows.size() || item->iSubItem < 0) return FALSE;
  const size_t column = static_cast<size_t>(item->iSubItem);
  if (column >= std::max<size_t>(1, control.columns.size())) return FALSE;
  std::vector<std::string>& cells = control.rows[row];
  // Pads a short row with empty cells up to the one being written.
  if (cells.size() <= column) cells.resize(column + 1);
  cells[column] = item->pszText != nullptr ? item->pszText : "";
  if (control.view) control.view->RefreshRow(control, row);
  return TRUE;
}

}  // namespace

// Keep this list in step with the switch in ListViewMessage, which answers 0 to messages it does
// not know.
bool IsListViewMessage(UINT message) {
  return message == LVM_INSERTCOLUMNA || message == LVM_INSERTITEMA ||
         message == LVM_SETITEMTEXTA || message == LVM_DELETEALLITEMS;
}

LRESULT ListViewMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_INSERTCOLUMNA:
      return InsertColumn(control, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_INSERTITEMA: return InsertItem(control, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA:
      return SetItemText(control, wParam, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEALLITEMS:
      // Removes the rows only; the columns stay.
      control.rows.clear();
      RefreshListView(control);
      return TRUE;
    default: return 0;
  }
}
