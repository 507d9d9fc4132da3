// The slot screen's modes, which tell what choosing a cell means: save or load (normal), or one
// step of a copy, a move or a deletion; with the caption each shows.
#pragma once

#include <cstdint>

inline constexpr int32_t kModeNormal = 0;
inline constexpr int32_t kModeCopySource = 1;
inline constexpr int32_t kModeMoveSource = 2;
inline constexpr int32_t kModeDelete = 3;
inline constexpr int32_t kModeCopyDestination = 4;
inline constexpr int32_t kModeMoveDestination = 5;

// The command bar's item ids.
inline constexpr int32_t kCommandCopy = 1;
inline constexpr int32_t kCommandMove = 2;
inline constexpr int32_t kCommandDelete = 3;

// What the player is asked to choose in a mode other than the normal one (game text); null for
// the normal mode, whose caption is the menu's own.
const char* slot_mode_caption(int32_t mode);

// The step a mode belongs to, as its first step: copy and move destinations go back to their
// sources; the others are first steps already.
int32_t first_step_of(int32_t mode);
