// The main window's save and load items, kept in line with the slot table: each slot's date and
// label (or "no data"), automatic slots greyed for saving, empty slots for loading, and the
// newest slot of each range the default item.
#pragma once

#include "platform/win32/types.h"

// A null menu means the one given last time; ids the menu lacks are skipped.
void UpdateSaveMenus(HMENU menu);
