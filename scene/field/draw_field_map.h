// Draws one frame of the loaded fields: the reflection image seen from the camera mirrored in the
// water, the under-water image, the scene with its background, and the glare composed over the back
// buffer; the draw hook is called between the model groups and once after the field.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "scene/text/field_environment.h"

class CFieldMap;

// Without an environment nothing is prepared; without a rectangle the scene image's size, else
// the back buffer's, is drawn; without a map the first field map is. Returns 0.
int32_t DrawFieldMap(const SFieldEnv* environment, const RECT* rect, CFieldMap* map);
