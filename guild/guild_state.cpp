// The one guild state of the program.
#include "guild/guild_state.h"

namespace pellix {

GuildState& TheGuild() {
  static GuildState state;
  return state;
}

void ForgetGuildMaps() {
  GuildState& guild = TheGuild();
  guild.currentMapTag = 0;
  guild.lastMapTag = 0;
  guild.maps.clear();
  guild.layoutSlots.clear();
}

}  // namespace pellix
