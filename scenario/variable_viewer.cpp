// Script variable viewer (Part 5.126). Interim: no viewer window exists on this platform yet.
#include "scenario/variable_viewer.h"

void OpenVariableViewer() {}

bool IsVariableViewerOpen() { return false; }

void RefreshVariableViewer() {}
