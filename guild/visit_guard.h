// While another player's room is shown, the player's own guild waits in the backup: what would
// move the player's stock or layouts is refused, since the room shown is not the player's.
#pragma once

namespace pellix {

// True, with one log line naming `function`, while a visited room is shown.
bool RefusedWhileVisiting(const char* function);

}  // namespace pellix
