// The player's notice that slots are held by work a failing disk kept half done: which slots, where
// their original files wait, and what frees them.
#pragma once

#include <cstdint>
#include <span>

#include "core/path_table.h"

// Shows the notice unless it was shown since work was last kept; no slots means every slot of the
// folder of `key`.
void TellOfKeptWork(PathKey key, std::span<const int32_t> slots);

// The work is given back: the next kept work is told of again.
void ForgetToldKeptWork();
