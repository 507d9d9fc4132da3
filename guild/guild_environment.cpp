// The guild room's environment record.
#include "guild/guild_environment.h"

namespace pellix {

SFieldEnv& GuildFieldEnvironment() {
  static SFieldEnv environment;
  return environment;
}

}  // namespace pellix
