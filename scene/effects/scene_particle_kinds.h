// How a scene particle of each kind starts: its spawn record, lifetime and motion, from the scene
// area and the camera target.
#pragma once

#include <optional>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/billboard.h"

struct SceneArea;

struct SceneParticleStart {
  BillboardSpawn spawn;
  double lifetime = 0;
  MotionEvaluator position = kNoMotion;
  MotionEvaluator alpha = kNoMotion;
};

// None for a kind other than 0..3.
std::optional<SceneParticleStart> StartSceneParticle(const SceneArea& area,
                                                     const D3DXVECTOR3& target);
