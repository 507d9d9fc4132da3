// Playing a sprite's animation: starting it, and stepping its word code by the frame's time with
// frame lists, periods, moves, events, sounds, the end and loops.
#pragma once

#include "scenario/sprite_instance.h"

// Starts the named animation (letter case aside) with `flags` replacing the instance's, then
// advances it at once by `startTime` seconds, reading its first step only. False, changing
// nothing, when the resource has no such animation.
bool PlayAnimation(ISprite* sprite, const char* name, uint32_t flags, double startTime);
// Steps the instance by `step` × its speed. False without a resource, when a callback stopped the
// advance, or when an event callback destroyed the instance (which the caller must not touch).
bool AdvanceSprite(ISprite* sprite, double step);
// Advances a copy of the instance list, skipping detached instances and those destroyed during
// the pass; a step of 0 only clears every drawn-this-frame mark.
void AdvanceAllSprites(double step);
