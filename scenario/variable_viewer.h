// Script variable viewer (Part 5.126), as the scenario process reaches it.
#pragma once

// Opens the viewer as a modeless dialog when none is open (the caller checks the typed word and
// that the game runs windowed).
void OpenVariableViewer();
// A viewer is open.
bool IsVariableViewerOpen();
// Sends the open viewer WM_USER to refresh its list.
void RefreshVariableViewer();
