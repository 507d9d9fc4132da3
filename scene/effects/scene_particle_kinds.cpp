// The four kinds of scene particle: flakes spiralling down (0), specks drifting and fading in and
// out (1), elongated flakes (2) and long streaks (3).
#include "scene/effects/scene_particle_kinds.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "scene/effects/scene_particles.h"

namespace {

float SceneParticleKindsFraction() { return RandomFloatClosed(); }

// Random within the box across x and z, at the given height.
D3DXVECTOR3 InBox(const SceneArea& area, const D3DXVECTOR3& target, float y) {
  const float x = target.x + (2 * SceneParticleKindsFraction() - 1) * area.halfExtent[0];
  const float z = target.z + (2 * SceneParticleKindsFraction() - 1) * area.halfExtent[2];
  return {x, y, z};
}

void Place(SceneParticleStart& p, const D3DXVECTOR3& at, float halfWidth, float halfHeight,
           uint32_t colour) {
  p.spawn.position[0] = at.x, p.spawn.position[1] = at.y, p.spawn.position[2] = at.z;
  p.spawn.halfSize[0] = halfWidth, p.spawn.halfSize[1] = halfHeight;
  p.spawn.color = colour;
}

// Down to below the floor while circling: the spiral's radius is size^2 / (divisor x s), written
// so that a size of 0 gives 0.
void SpiralDown(SceneParticleStart& p, const D3DXVECTOR3& end, float fallShare,
                float radiusPerSize) {
  const float turn = (std::numbers::pi_v<float> / 3) * SceneParticleKindsFraction() +
                     std::numbers::pi_v<float> / 6;
  p.position = {SpiralFallVec3, {t_none}, {end.x, end.y, end.z}, {}};
  p.position.data2[0] = turn * fallShare;
  p.position.data2[1] = radiusPerSize;
  p.position.data2[2] = 2 * std::numbers::pi_v<float> * SceneParticleKindsFraction();
}

// A fall from the top of the box to below the floor.
struct Fall {
  D3DXVECTOR3 start;
  float share;  // of the area's speed
  float speed;
  float floorY;

  // The part of the fall's time a particle lives.
  double Lifetime(double part) const { return std::abs(start.y - floorY) / speed * part; }
};

Fall FallFromTop(const SceneArea& a, const D3DXVECTOR3& t) {
  Fall f;
  f.start = InBox(a, t, t.y + a.halfExtent[1]);
  f.share = 0.8f + 0.2f * SceneParticleKindsFraction();
  f.speed = f.share * a.speed;
  f.floorY = t.y + a.floorOffset;
  return f;
}

// The two spiralling kinds: round flakes (0) and taller, coloured ones (2).
struct SpiralKind {
  float sizeShare;  // of the area's size, up to twice this at random
  bool tall;
  uint32_t alphaBase, alphaSpread, rgb;
  double lifetimePart;
  float radiusDivisor;
};
constexpr SpiralKind kFlake{0.1f, false, 102, 102, 0xFFFFFF, 0.25, 8};
constexpr SpiralKind kLongFlake{0.2f, true, 128, 127, 0xC86428, 0.1, 6};

SceneParticleStart SpiralFlake(const SceneArea& a, const D3DXVECTOR3& t, const SpiralKind& k) {
  SceneParticleStart p;
  const Fall fall = FallFromTop(a, t);
  const float sizeShare = k.sizeShare * (1 + SceneParticleKindsFraction());
  const float s = sizeShare * a.size;
  const float height = k.tall ? (1.3f + 0.4f * SceneParticleKindsFraction()) * s : s;
  Place(p, fall.start, s, height, (k.alphaBase + NextRandom() % k.alphaSpread) << 24 | k.rgb);
  p.lifetime = fall.Lifetime(k.lifetimePart);
  SpiralDown(p, {fall.start.x, fall.floorY - (height + 1), fall.start.z}, fall.share,
             a.size / (k.radiusDivisor * sizeShare));
  return p;
}

SceneParticleStart Speck(const SceneArea& a, const D3DXVECTOR3& t) {  // kind 1
  SceneParticleStart p;
  const float floor = a.floorOffset;
  const float x = t.x + (2 * SceneParticleKindsFraction() - 1) * a.halfExtent[0];
  const float y = t.y + floor + SceneParticleKindsFraction() * (a.halfExtent[1] - floor);
  const float z = t.z + (2 * SceneParticleKindsFraction() - 1) * a.halfExtent[2];
  const float v = (0.8f + 0.2f * SceneParticleKindsFraction()) * a.speed;
  const float s = (0.3f + 0.3f * SceneParticleKindsFraction()) * a.size;
  Place(p, {x, y, z}, s, s, (160 + NextRandom() % 95) << 24 | 0xFFFFFF);
  D3DXVECTOR3 velocity, acceleration;
  RandomDirection(velocity);
  velocity *= a.speed * (0.7f + 0.6f * SceneParticleKindsFraction());
  RandomDirection(acceleration);
  acceleration *= a.speed * (1 + 0.6f * SceneParticleKindsFraction());
  p.position = {BallisticVec3,
                {t_none},
                {velocity.x, velocity.y, velocity.z},
                {acceleration.x, acceleration.y, acceleration.z}};
  p.alpha = {EnvelopeFloat, {t_none}, {0.3f}, {0.7f}};
  p.lifetime = (2 + 2 * RandomDouble01()) / v;
  return p;
}

SceneParticleStart Streak(const SceneArea& a, const D3DXVECTOR3& t) {  // kind 3
  SceneParticleStart p;
  const Fall fall = FallFromTop(a, t);
  const float width = (0.025f + 0.025f * SceneParticleKindsFraction()) * a.size;
  const float height = (40 + 40 * SceneParticleKindsFraction()) * width;
  Place(p, fall.start, width, height, (102 + NextRandom() % 102) << 24 | 0x6464C8);
  p.lifetime = fall.Lifetime(0.01);
  const D3DXVECTOR3 end(fall.start.x, fall.floorY - (height + 1), fall.start.z);
  p.position = {LerpVec3, {t_none}, {end.x, end.y, end.z}, {}};
  return p;
}

}  // namespace

std::optional<SceneParticleStart> StartSceneParticle(const SceneArea& area,
                                                     const D3DXVECTOR3& target) {
  switch (area.kind) {
    case 0: return SpiralFlake(area, target, kFlake);
    case 1: return Speck(area, target);
    case 2: return SpiralFlake(area, target, kLongFlake);
    case 3: return Streak(area, target);
    default: return std::nullopt;
  }
}
