// Choices, links, branches and switches: the link wait of `_startlink` and the link
// operations of the scenario process's message hook. The records (`links`, `hoveredLink`,
// `linkWait`, `linkCancellable`) are in scenario/engine_switches.h; `_setlink` appends records.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

// `_startlink`: waits for a click on the links (in a replay takes the next recorded answer).
void StartLink(bool cancel, const char* sprite);
// Lights the link under the pointer (client coordinates) and shows the "_" companions.
void TrackLinkHover(POINT pointer);
// The hover and unhover animations (or shakes) of every record with the code of record `index`
// (`UnhoverLink`: of the hovered record; nothing when none is hovered).
void HoverLink(int32_t index);
void UnhoverLink();
// Chooses the link at `index` of the link list; -1 cancels a cancellable wait.
void SelectLink(int32_t index);
// Moves the pointer to the nearest link in the direction of an arrow key (virtual key).
void MoveToNearestLink(uint32_t key);
// Hears a press of a mouse button (a menu input id) in the scenario's window; true when it is the
// rest of a double click whose first click came just before the link wait began: the player has
// not seen the links yet (the wait may have moved the pointer onto one).
bool RestOfLinkOpeningDoubleClick(int32_t button);

// A link record's point: its sprite's position, else its layer's; false when neither exists.
bool LinkPoint(int32_t index, POINT* point);

// Where the links reach the system: the pointer placed at a client point and the cursor shape.
// Tests put their own here.
struct LinkOutputs {
  void (*placePointer)(POINT clientPoint);
  void (*setCursorShape)(int32_t shape);
};
extern LinkOutputs LinkOutput;
