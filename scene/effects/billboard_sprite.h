// `CBBSprite`: a billboard that plays the frames of a sprite sheet inside its UV rectangle.
#pragma once

#include "scene/effects/billboard.h"

struct SpriteSheet {
  int32_t endMode = 0;  // after the period: 0 back to the first frame, 1 wrap, 2 hold the last
  double period = 1;    // seconds for one run through the frames
  float cellWidth = 0, cellHeight = 0;  // UV units of the sheet
  int32_t columns = 1;
  uint32_t frameCount = 0;
  int32_t firstFrame = 0;
  TweenCurveFn curve = nullptr;  // null: the identity
};

// The UV cell (left, top, right, bottom) the sheet shows at that time; false for a sheet without
// frames, columns or a period, which shows nothing.
bool GetSpriteCell(const SpriteSheet& sheet, double localTime, float* cell);

class CBBSprite : public CBillboard {
 public:
  CBBSprite(int32_t layer, const SpriteSheet& sheet, double duration, const BillboardSpawn& start);
  bool Update(double step) override;
  uint32_t BuildVertices(uint8_t* buffer) override;

  SpriteSheet sheet;
};
