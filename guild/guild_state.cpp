// The one guild state of the program.
#include "guild/guild_state.h"

namespace pellix {

GuildState& TheGuild() {
  static GuildState state;
  return state;
}

}  // namespace pellix
