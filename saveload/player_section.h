// The player-data part of a save body: the players' document written at every capture, decoded at
// a load into a new list (against the save's own variables), installed only once the whole save
// decoded.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/player/user.h"
#include "script/script_vars.h"

// The players as a save decoded them, not yet the live ones.
struct DecodedPlayers {
  orvane::usual::user_list_t users;
};

// Appends the players' document to the body; false (logged, the body unchanged) when it cannot be
// written.
bool AppendPlayerSection(std::vector<uint8_t>& body);

// Decodes the document at [at, end) with the save's own variables, which it may complete (the
// guild rank of an old layout); false (logged) when it does not decode.
bool DecodePlayerSection(const uint8_t* at, const uint8_t* end, ScriptVarTable& variables,
                         DecodedPlayers* players);

// The decoded players become the live ones, the last current.
void InstallPlayers(DecodedPlayers players);
