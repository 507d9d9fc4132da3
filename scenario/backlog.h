// Backlog: the window over the recorded pages, as the scenario process, the message window and
// the scenario reset reach it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/types.h"

// The backlog window is open.
bool IsBacklogOpen();
// A backlog window exists: open, or closed and still fading out.
bool BacklogWindowExists();
void CloseBacklog();
// The history holds a page; opening shows the newest pages (or the oldest).
bool BacklogHasEntries();
void OpenBacklog(bool atOldest);
// Scrolling by mode: 0 the cursor, 1 the view, 2 a page of three, 3 to the end. Up opens a closed
// window when a page waits (and answers false); down past the newest page closes it.
bool ScrollBacklogUp(int32_t mode);
bool ScrollBacklogDown(int32_t mode);
// The open window's cursor slot (-1 none) and the history index of its first slot.
int32_t BacklogCursor();
size_t BacklogPosition();
// The filled slot under the pointer, else -1.
int32_t SlotUnderPointer(POINT pointer);
// The cursor's page has a voice that would be heard; replaying starts every voice of it.
bool SlotHasVoice();
void ReplaySlotVoice();
// Per frame from the scenario update; may set `consumed`.
void BacklogInput(POINT pointer, double step, bool& consumed);
// Per frame from the scenario draw: the window over the scenario as its fade stands; ends the
// window once its closing fade has run out.
void DrawBacklog();
// Takes the shown page into the history when it has not yet.
void CommitBacklogPage();
// Writes the pages shown and the newest page to the log.
void DumpBacklog();
// The scenario reset's part: the window closed and deleted, the current entry emptied, the
// history cleared.
void ResetBacklog();
