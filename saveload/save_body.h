// A save body decoded in full before anything live changes: the script variables into a table of
// their own, both guild blocks and the player data, each within the body's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "saveload/player_section.h"
#include "script/script_vars.h"

struct DecodedBody {
  ScriptVarTable variables;
  size_t scriptBlockSize = 0;  // the variable block's bytes at the start of the body
  DecodedPlayers players;
};

// 0 when every block decoded; 1 for a body that is empty or whose first block runs past its end;
// 3 (logged) for a block that does not decode.
int32_t DecodeSaveBody(const std::vector<uint8_t>& body, DecodedBody* decoded);

// Whether a replay record holds its header and every answer it counts.
bool IsWholeReplayRecord(const std::vector<uint8_t>& record);
