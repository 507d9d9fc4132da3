// Draws one frame of the loaded fields: the clear and background, then the scene's opaque, masked
// and see-through model groups between the draw hook's first and last calls. Reflections, water,
// shadows and glare are not drawn yet.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "scene/text/field_environment.h"

class CFieldMap;

// The environment may be null (a black clear, no background), the rectangle too (the back buffer),
// and the map (the first field map).
int32_t DrawFieldMap(const SFieldEnv* environment, const RECT* rect, CFieldMap* map);
// Loads the environment's background image into its empty slot once; a failure drops the feature.
void LoadFieldBackgroundImage(const SFieldEnv& environment);
