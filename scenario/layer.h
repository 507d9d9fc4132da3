// The two kinds of scenario picture: `CLayer`, a plane (background, standing picture, capture,
// colour fill) with its motion queue, shake and texture scroll, and `CSprite`, a scenario sprite
// with its motion queue and shake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/planes/d3d_plane.h"
#include "scenario/motion_record.h"
#include "scenario/sprite_instance.h"

class CLayer : public D3DPlane {
 public:
  CLayer() = default;
  ~CLayer() override = default;

  std::vector<MotionRecord> motions;
  float tiling[2] = {1, 1};  // how often the image repeats across the quad
  float shake[2] = {0, 0};   // amplitude in pixels
  float rest[2] = {0, 0};    // where a shake returns to
  double shakeTimer = 0;
  float scroll[2] = {0, 0};  // texture coordinates per second
  // Standing pictures: the stand position the picture was shown at, 1 once a motion moved it.
  int32_t standPosition = 0;
  float baseScale = 1;  // what zoom motions multiply with
};

class CSprite : public ISprite {
 public:
  CSprite() = default;
  ~CSprite() override = default;

  std::string name;
  std::vector<MotionRecord> motions;
  float shake[2] = {0, 0};
  float rest[2] = {0, 0};
  double shakeTimer = 0;
  int32_t moved = 0;  // 1 once a move motion was attached
};
