// Drawing sprite instances: on the screen at their position, in the world as billboards through
// the camera, the auto-draw pass of the frame, and the screen rectangles of a 3D pass.
#pragma once

#include <cstdint>
#include <vector>

#include "scenario/sprite_instance.h"

// The blend mode a part is drawn with: the instance's override, unless it is 5 (each texture's own
// mode) or the texture's mode is 2 or 3, which always keep their own.
int32_t EffectiveSpriteBlend(int32_t textureMode, int32_t blendOverride);
// Source and destination factors of a mode: 2 additive, 3 darkened by the source colour, 4 the
// destination times its own inverse, any other alpha blending.
void SpriteBlendFactors(int32_t mode, uint32_t* source, uint32_t* destination);

// Draws the current frame at the instance's screen position; with `setBlend` each part sets the
// factors of its mode. The bounds become the unturned rectangle of the parts drawn.
void DrawSprite(ISprite* sprite, bool setBlend);
// Draws every attached instance with a resource and the auto-draw flag that no one drew yet this
// frame, setting the blend of each part.
void DrawAutoSprites();

// Draws the parts of the current frame that `pass` selects as billboards at the instance's world
// position: pass 5 the parts whose texture mode is below 5, passes 0 to 4 the parts whose
// effective mode is the pass. The caller sets the blend of the pass.
void DrawSprite3D(ISprite* sprite, int32_t pass);

struct SpriteScreenRect {
  float left, top, right, bottom;
};
// Appends the screen rectangle of each part of the current frame that `pass` selects and whose
// anchor lies in the viewport's depth range; returns the largest depth among them (0 for none).
float GetSpriteScreenRects(const ISprite* sprite, int32_t pass,
                           std::vector<SpriteScreenRect>* rects);
