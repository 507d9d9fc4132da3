// The player-data part of a save body: written at every capture, decoded apart from the live
// players at a load, installed only once the whole save decoded.
#pragma once

#include <cstdint>
#include <vector>

#include "script/script_vars.h"

// The player data as a save decoded it, not yet the live players.
struct DecodedPlayers {};

// Appends the player-data section to the body; false when it cannot be written.
bool AppendPlayerSection(std::vector<uint8_t>& body);

// Decodes the section [at, end) with the save's own variables; false when it does not decode.
bool DecodePlayerSection(const uint8_t* at, const uint8_t* end, const ScriptVarTable& variables,
                         DecodedPlayers* players);

// The decoded players become the live ones.
void InstallPlayers(DecodedPlayers players);
