// Capturing the game at save points into the current save data, and the automatic saves that
// follow a save point.
#pragma once

#include <cstddef>
#include <cstdint>

// With a label: a new save point (header, script variables, guild and player sections). With a
// null label: the guild and player sections captured again beside the save point's variables (a
// loaded save's too); before any save point the variables are taken now. With auto set, the next automatic slot is then written. 0, 3 when the
// capture failed (the current save data unchanged), else the automatic save's result.
int32_t PushGameData(const char* label, const char* title, bool autoSave);
// The save point's header kept with everything else taken now: the script's variables, the guild
// and the player. In the player's own hall a load builds the map again at the saved spot and
// replays nothing, so what the hall's screens set since the map was built comes back with the items
// and quests it goes with. 0, or 3 before any save point or when the capture failed (nothing
// changed).
int32_t CaptureOwnHallNow();
// The hall shows no page that would ask for a save picture: while the player's own hall is the
// process that many places below the top one (0: the hall on top, 1: a screen just opened over
// it), the frame drawn last shows the room as the player left it and becomes the save picture, so
// that a save made from the hall, from that screen or from a menu over it shows the room.
void TakeOwnHallThumbnail(size_t belowTop);
// The same for a screen just opened: the top process, or the one under "Script" when the script
// opened it.
void TakeOwnHallThumbnailUnderScreen();
