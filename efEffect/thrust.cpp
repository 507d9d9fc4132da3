// The thrusts.
#include "efEffect/thrust.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/ground_burst.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/thrown_sparks.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Builds a thrust along a horizontal facing. The core is a task that, for 0.35 s, emits cones
// behind the point, rings ahead of it and spikes, each turned onto the direction, and that ends as
// soon as one of these cannot be made. The plain creator starts only that task with its sounds.
// The ice and stone creators share a path that first throws shards, a prelude and sparks and then
// starts the same task, with a flag choosing between two sets of tints.
constexpr int32_t kThrustEffectLayer = 3;

// The tints of the rows (RGB) and the spikes' ring colour.
struct ThrustColours {
  uint32_t backConeTint;  // the back cones' last row
  uint32_t spikeTint;
  uint32_t spikeRing;
};
constexpr ThrustColours kFire{0xC83232, 0xC85032, 0x64C89664};
constexpr ThrustColours kIce{0x3232C8, 0x87CDEB, 0x646464C8};

// The flag is read as a byte.
const ThrustColours& ColoursOf(uint32_t ice) { return (ice & 0xFF) != 0 ? kIce : kFire; }

// What sets the ice thrust and the stone thrust apart.
struct ShardThrust {
  uint32_t shardColour;
  const char* shardTexture;
  uint32_t ringColour;
  bool ice;
  // The list does not own the names' array. The looks that fill it are static locals, so the array
  // lasts as long as they do; a list copied out of a temporary look would be left dangling.
  std::initializer_list<const char*> sounds;
};

// A unit vector with no height: facing 0 is +z and a quarter turn is +x.
D3DXVECTOR3 Facing(float facing) { return {std::sin(facing), 0, std::cos(facing)}; }

// The rotation that turns up onto the direction.
D3DXMATRIX UpOnto(const D3DXVECTOR3& direction) {
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXVECTOR3 axis;
  float angle = 0;
  // The directions passed in come from Facing and are horizontal, so this is a quarter turn about
  // a horizontal axis, and up and the direction are never parallel, which would leave the axis
  // undefined.
  GetRotationAxisAngle(&axis, &up, &angle, &direction);
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &axis, angle);
  return turn;
}

// A shard flying from `from` to `to`, starting up to 0.2 s late.
void ThrowShard(const ShardThrust& look, const D3DXVECTOR3& from, float half, double life,
                float angle, const D3DXVECTOR3& to) {
  BillboardBuilder(kThrustEffectLayer, life)
      .at(from)
      .size(half)
      .angle(angle)
      .colour(look.shardColour)
      .texture(look.shardTexture)
      .depth_test(false)
      .move_to(to, t_sqrt)
      .fade(0.1f, 0.7f)
      .delay(0.2 * RandomDouble01())
      .spawn();
}

// Twelve shards flying forward from a circle round the direction, twelve bursting out in the
// world's x-y plane.
void ThrowShards(const ShardThrust& look, const D3DXVECTOR3& point, float s,
                 const D3DXVECTOR3& direction) {
  const D3DXMATRIX turn = UpOnto(direction);
  for (int32_t i = 0; i < 12; ++i) {
    const float half = (0.05f - 0.03f * RandomFloatClosed()) * s;
    const double life = 0.4 + 0.1 * RandomDouble01();
    const float c = 2 * std::numbers::pi_v<float> * RandomFloat();
    // A point on a circle of radius 0.6 s lying flat, square to up. Turning up onto the direction
    // stands the circle upright, so that it faces along the thrust.
    const D3DXVECTOR3 flat(0.6f * s * std::cos(c), 0, 0.6f * s * std::sin(c));
    D3DXVECTOR3 offset;
    D3DXVec3TransformNormal(&offset, &flat, &turn);
    const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
    // The target keeps the shard's own offset, so the twelve fly parallel as a tube instead of
    // meeting or spreading. At s = 10 they travel 12 to 24.
    const D3DXVECTOR3 to = point + offset + direction * ((1.2f + 1.2f * RandomFloatClosed()) * s);
    ThrowShard(look, point + offset, half, life, angle, to);
  }
  for (int32_t i = 0; i < 12; ++i) {
    // These are larger than the forward shards, 0.07 to 0.2 s against 0.02 to 0.05 s, and start
    // from the point itself.
    const float half = (0.07f + 0.13f * RandomFloatClosed()) * s;
    const double life = 0.4 + 0.1 * RandomDouble01();
    const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
    const float c = 2 * std::numbers::pi_v<float> * RandomFloat();
    const D3DXVECTOR3 out(std::sin(c), std::cos(c), 0);
    ThrowShard(look, point, half, life, angle,
               point + out * ((0.8f + 0.4f * RandomFloatClosed()) * s));
  }
}

bool CreateShardThrust(const ShardThrust& look, const D3DXVECTOR3& point, float power,
                       float facing) {
  // Refused before the first shard is thrown, so a false from here leaves nothing on the screen.
  if (!UsablePower(power) || !std::isfinite(facing)) return false;
  const D3DXVECTOR3 direction = Facing(facing);
  ThrowShards(look, point, power, direction);
  SpawnPreludePrimitives(
      point, {.ringSize = 2 * power, .ringColour = look.ringColour, .glowSize = 4 * power},
      &direction);
  SpawnThrustSparkRing(power, point);
  // Only the task decides the result; the shards, prelude and sparks are not checked. It gets half
  // the power, and because its cones open to twice what it was given, power 10 becomes 5 and the
  // cones end at 10 again.
  const bool made =
      StartTask<efEffect::CHitThrust2>(point, direction, power / 2, look.ice) != nullptr;
  // The sounds play whether or not the task was started.
  for (const char* sound : look.sounds) PlaySoundEffect(0, 100, sound);
  return made;
}

}  // namespace

namespace efEffect {

CHitThrust2::CHitThrust2(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float power,
                         bool ice)
    : CEffect(kNeverDrawnLayer),
      position(position),
      direction(direction),
      power(power),
      ice(ice ? 1 : 0) {
  // Added at construction, before the first update asks for a part that uses them.
  for (const char* texture : {"ball_02", "explo_00", "circle_11", "effect06", "effect09"})
    resources_.AddTexture(texture);
}

bool CHitThrust2::Update(double step) {
  // Passed in a single step near the start, so the pair of cones is made once.
  if (crosses(localTime, step, 0.005) && !MakeBackCones()) return false;
  const int32_t waves = ticks_crossed(localTime, step, 0.045);
  for (int32_t i = 0; i < waves; ++i)
    if (!MakeWaveRing()) return false;
  // After the fourth spike, due at about 0.14 s, no more are counted, while the waves go on to the
  // end.
  if (emitted < 4) {
    const int32_t spikes = ticks_crossed(localTime, step, 0.035);
    for (int32_t i = 0; i < spikes; ++i, ++emitted)
      if (!MakeSpike()) return false;
  }
  return localTime < 0.35;
}

bool CHitThrust2::MakeBackCones() const {
  const ThrustColours& colours = ColoursOf(ice);
  // The two cones turn opposite ways, each by its own random angle of up to 45 degrees. Their
  // place 2.25 behind the position is a fixed distance that does not grow with the power.
  for (const float sense : {1.0f, -1.0f}) {
    const bool made =
        RingModelBuilder(kThrustEffectLayer, 0.3)
            .ring(16, 0.1f, 1.4f)
            .texture("effect06")
            .at(position - direction * 2.25f)
            .scale(0, 3, 0)
            .row_colours(Argb(100, 0xFFFFFF), Argb(100, colours.backConeTint))
            .fade_colour_rows(t_lerp)
            .uv(0, 0.01f, 2, 1)
            .axis(direction, true)
            .scale_to(2 * power, 3, 2 * power, t_sqrt)
            .turn_to(sense * RandomFloatClosed() * std::numbers::pi_v<float> / 4, t_lerp)
            .fade(0.3f, 0.4f)
            .spawn() != nullptr;
    if (!made) return false;
  }
  return true;
}

// Rings made later start nearer the position and smaller.
bool CHitThrust2::MakeWaveRing() const {
  // Falls from 1 to 0 over the task's life. The cap matters because the last update may run past
  // 0.35 s, and a negative f would make the square root below NaN.
  const auto f = static_cast<float>(1 - std::min(localTime / 0.35, 1.0));
  // The root makes the size shrink more slowly than the distance: halfway through, f is 0.5, the
  // ring is centred 1.5 powers ahead and opens to about 1.41 powers.
  const float spread = 2 * power * std::sqrt(f);
  return RingModelBuilder(kThrustEffectLayer, 0.225)
             .ring(20, 0.4f, 1)
             .texture("effect06")
             .at(position + direction * (3 * power * f))
             .scale(0, 2, 0)
             .angle(2 * std::numbers::pi_v<float> * RandomFloatClosed())
             .row_colours(Argb(150, 0xFFFFFF), Argb(100, 0x1E91FF))
             .fade_colour_rows(t_lerp)
             .uv(0, 0.01f, 6, 1)
             .axis(direction, true)
             .scale_to(spread, 2, spread, t_sqrt)
             .fade(0.35f, 0.4f)
             .spawn() != nullptr;
}

bool CHitThrust2::MakeSpike() const {
  const ThrustColours& colours = ColoursOf(ice);
  // The cylinder starts flat with a radius scale of one power; its height then grows to 6 powers
  // while that scale falls to zero, which draws it out into a spike along the direction.
  const bool made = RisingCylinder(0.2, colours.spikeTint, colours.spikeTint)
                        .at(position)
                        .scale(power, 0, power)
                        .angle(2 * std::numbers::pi_v<float> * RandomFloatClosed())
                        .uv(0, 0.01f, 3, 0.8f)
                        .axis(direction, true)
                        .scale_to(0, 6 * power, 0, t_sqrt)
                        .spawn() != nullptr;
  if (!made) return false;  // the task ends at once: no ring after a spike that failed
  // The ring's own result is not looked at, so a missing ring does not end the task.
  SpawnCylinderRing(position, direction, 1.3f * power, colours.spikeRing, 0.4);
  return true;
}

}  // namespace efEffect

bool CreateHitThrust2(const D3DXVECTOR3& point, float power, float facing) {
  if (!UsablePower(power) || !std::isfinite(facing)) return false;
  // Halved as in CreateShardThrust, so the same power gives the same core in each thrust.
  const bool made =
      StartTask<efEffect::CHitThrust2>(point, Facing(facing), power / 2, false) != nullptr;
  PlaySoundEffect(0, 100, "ef704");
  PlaySoundEffect(0, 100, "ef044");
  return made;
}

bool CreateIceThrust(const D3DXVECTOR3& point, float power, float facing) {
  // The fields go in by position: shard colour, shard texture, prelude ring colour, ice flag,
  // sounds. The flag selects the kIce tints for the cones and spikes.
  static const ShardThrust kLook{0xC86464C8,
                                 "ice_01",
                                 0x646464C8,
                                 true,
                                 {"ef703", "ef095", "ef376", "ef704", "ef933", "ef061", "ef806"}};
  return CreateShardThrust(kLook, point, power, facing);
}

bool CreateStoneThrust(const D3DXVECTOR3& point, float power, float facing) {
  // With the ice flag off, the stone thrust shares the kFire tints with the plain thrust; only its
  // shards, prelude ring and sounds are its own.
  static const ShardThrust kLook{
      0xC8F08C46,
      "stone_01",
      0x64C86432,
      false,
      {"ef703", "ef095", "ef704", "ef933", "ef061", "ef806", "ef060", "ef073", "ef803"}};
  return CreateShardThrust(kLook, point, power, facing);
}
