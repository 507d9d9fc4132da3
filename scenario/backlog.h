// Backlog (Part 5.103), as the scenario process and the scenario reset reach it.
#pragma once

#include "platform/win32/types.h"

// The backlog window is open.
bool IsBacklogOpen();
void CloseBacklog();
// The history holds a page; opening shows the newest page (or the oldest).
bool BacklogHasEntries();
void OpenBacklog(bool atOldest);
// Per frame from the scenario update (step 15); may set `consumed`.
void BacklogInput(POINT pointer, double step, bool& consumed);
// Per frame from the scenario draw when open.
void DrawBacklog();
// Takes the shown page into the history when it has not yet.
void CommitBacklogPage();
// The scenario reset's part: the window closed and deleted, the current entry emptied, the
// history cleared.
void ResetBacklog();
