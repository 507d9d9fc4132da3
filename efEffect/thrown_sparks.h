// Sparks thrown out of a point: a ball that flies from one distance to another along its own
// direction while it fades, as the spark balls, the shear sparks and the knife burst make them;
// and the ring of sliding spark streaks of the thrust and the shear hit.
#pragma once

#include <cstdint>

#include "media/planes/tween.h"
#include "platform/d3dx/d3dx_math.h"

class CBillboard;

struct SparkThrow {
  const char* texture;
  double life;
  uint32_t colour;
  D3DXVECTOR3 direction;
  float from = 0, to = 0;  // distances from the point along the direction
  TweenCurveFn move = t_sqrt;
  float half = 0;
  float grownHalf = -1;  // negative: it keeps its size
  float fadeIn = 0, fadeOut = 0;
  bool depthTest = false;
  double delay = 0;
};

// One spark on layer 3; null when no manager could take it.
CBillboard* ThrowSpark(const D3DXVECTOR3& point, const SparkThrow& spark);

// A "ball_03" or "ball_05" spark (one random bit) in the colour's RGB with a random alpha of at
// least half, thrown out to about `reach` in a random direction.
CBillboard* SpawnSparkBall(const D3DXVECTOR3& point, float reach, float half, uint32_t colour,
                           bool depthTest, double life);
// 24 red "ball_03" sparks thrown out to about 1.5 x; whether all were made.
bool SpawnShearSparks(const D3DXVECTOR3& point, float x);
// 32 "ball_02" sparks swelling as they fly from half to nine tenths of a random distance up to
// 0.8 a, each starting up to 0.2 s late; whether all were made.
bool SpawnBurstSparks(const D3DXVECTOR3& point, float a);
// 24 white spark streaks of about a power's length sliding out of the point at random angles, each
// starting up to 0.2 s late; whether all were made.
bool SpawnThrustSparkRing(float power, const D3DXVECTOR3& point);
