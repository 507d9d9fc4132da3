// What a field frame's passes draw with, adapted each frame to the field's environment, the
// player's graphics settings and the device: the pass targets, the background and sky images, the
// shadow map and the material effect. What cannot be made drops its feature bit.
#pragma once

#include "scene/text/field_environment.h"

class CFieldMap;

void PrepareFieldPasses(const SFieldEnv& environment, CFieldMap* map);
// Forgets the last frame's base size and the effects that failed to load (the first field map).
void ResetFieldPassPreparation();
