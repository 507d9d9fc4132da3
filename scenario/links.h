// Choices, links, branches and switches (Part 5.102): the link operations of the scenario
// process's message hook. The records are in scenario/engine_switches.h.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

// Lights the link under the pointer (client coordinates).
void TrackLinkHover(POINT pointer);
// Chooses the link at `index` of the link list; -1 cancels the wait.
void SelectLink(int32_t index);
// Moves the pointer to the nearest link in the direction of an arrow key (virtual key).
void MoveToNearestLink(uint32_t key);
