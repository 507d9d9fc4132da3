// Script variable viewer and variable reset: `InitVariables`, the reader of the
// variable list "_variable.esc", the rows the viewer shows, and the viewer as the scenario process
// reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/types.h"
#include "scenario/variable_list.h"

// `_InitVar`: the script manager made when missing, every script variable removed, the globals
// read back from the global save data; with `all` also the battle data, the caches, the player data
// and the guild tables, in that order.
void InitVariables(bool all);

// The list file read (path key 12, "_variable.esc") and parsed; empty when missing.
std::vector<ListedVariable> ReadVariableList();

// One row of the viewer: "No." ("%d"), "Name", "Dec" ("%d"), "Hex" ("%08x"), "Comment".
struct VariableRow {
  std::string number, name, dec, hex, comment;
};
// The rows with the current values of the script variables.
std::vector<VariableRow> VariableRows(const std::vector<ListedVariable>& variables);

// The viewer: a modeless window listing the variables of the list file with their values. Opens
// it when none is open (the caller checks the typed word and that the game runs windowed).
void OpenVariableViewer();
// A viewer is open.
bool IsVariableViewerOpen();
// Refreshes the open viewer's values (WM_USER).
void RefreshVariableViewer();
// The open viewer's window (null while none is open), for those who drive it.
HWND VariableViewerWindow();
