// A list view control's messages on its state: columns and rows inserted, cells set, rows removed.
#pragma once

#include "platform/win32/dialog_controls.h"

bool IsListViewMessage(UINT message);
// The answer the interface gives: the new index or -1 for insertions, TRUE or FALSE otherwise.
LRESULT ListViewMessage(ControlState& control, UINT message, WPARAM wParam, LPARAM lParam);
