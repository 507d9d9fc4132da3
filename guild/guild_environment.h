// The guild room's one field environment record: its field's look, camera and camera ranges,
// which the field object loads, the camera object drives and sprites face against.
#pragma once

#include "scene/text/field_environment.h"

namespace pellix {

SFieldEnv& GuildFieldEnvironment();

}  // namespace pellix
