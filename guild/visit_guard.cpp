/*
 * Refuses an operation, logging its name, for as long as the guild state's backup is non-empty.
 */
#include "guild/visit_guard.h"

#include "core/log.h"
#include "guild/guild_state.h"

namespace pellix {

bool RefusedWhileVisiting(const char* function) {
  if (TheGuild().backup.empty()) return false;
  LogPrintf("error: %s: not while another player's room is shown", function);
  return true;
}

}  // namespace pellix
