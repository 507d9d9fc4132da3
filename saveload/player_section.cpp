// The player-data section. Until the player-data document can be written the section is empty, so
// a body ends after its guild blocks and anything after them is refused.
#include "saveload/player_section.h"

bool AppendPlayerSection(std::vector<uint8_t>&) { return true; }

bool DecodePlayerSection(const uint8_t* at, const uint8_t* end, const ScriptVarTable&,
                         DecodedPlayers*) {
  return at == end;
}

void InstallPlayers(DecodedPlayers) {}
