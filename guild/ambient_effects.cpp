// Ambient effects of the guild's furniture, driven by the scene clock: "each 0.1 s" means that the
// last step passed at least one multiple of 0.1 s.
#include "guild/ambient_effects.h"

#include <strings.h>

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "gamedata/guild_tables.h"
#include "guild/effect_spawners.h"
#include "guild/guild_scene.h"
#include "guild/housing_geometry.h"
#include "guild/housing_harvests.h"
#include "guild/housing_maps.h"
#include "guild/object_factory.h"

namespace pellix {

namespace {

// Turns a placed object's table row and the scene clock into particle spawns. RunAmbientEffects
// finds the placed record by the object's tag and the first effect row of its fixture, then passes
// both through one ObjectFrame to the harvest or music effect and to the emitter named in the row.
// RunPotFountain works from the map's cells instead of an object. Timing is kept without stored
// state: CrossedMultiples compares the clock before and after the step, so callers must pass the
// same clock and step that the scene advanced by. Each spawner is tested for null before it is
// called.
constexpr double kEmitPeriod = 0.1;
constexpr double kEmberPeriod = 0.2;
constexpr double kSmokeLife = 1.2;
constexpr int32_t kSmokeLayer = 3;
constexpr uint32_t kAmbientEffectsHarvestable = 0x20;
constexpr int32_t kBrightSparkleHarvests = 10;

// The table is searched in order and the first match wins, so further rows of the same item have
// no effect here. Null when the item has no row.
const orvane::gldeffectinf_t* FirstEffectRow(uint32_t item) {
  for (const orvane::gldeffectinf_t& row : orvane::guild_effects.rows) {
    if (row.item.bits() == item) return &row;
  }
  return nullptr;
}

// Turns points given on the object about its centre by its rotation and places them on it.
class ObjectFrame {
 public:
  // Half a turn is added to the yaw, so at angle 0 and centre 0 a row offset of (1, 0, 0) lands at
  // -1 on x from the object's origin.
  explicit ObjectFrame(const CObject& object)
      : centre_(object.center), origin_(object.pos + object.offset) {
    D3DXMatrixRotationYawPitchRoll(&turn_, object.angle.y + std::numbers::pi_v<float>,
                                   object.angle.x, object.angle.z);
  }
  // The centre is taken off before the turn and put back after it; without that the point would
  // swing about the model's origin instead of its centre.
  D3DXVECTOR3 operator()(const D3DXVECTOR3& local) const {
    const D3DXVECTOR3 fromCentre = local - centre_;
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &fromCentre, &turn_);
    return turned + centre_ + origin_;
  }

 private:
  D3DXMATRIX turn_;
  D3DXVECTOR3 centre_;
  D3DXVECTOR3 origin_;
};

D3DXVECTOR3 OffsetOf(const orvane::gldeffectinf_t& row) {
  return D3DXVECTOR3(row.offset[0], row.offset[1], row.offset[2]);
}

void Smoke(const D3DXVECTOR3& point, float size, uint32_t colour, float spread,
           const D3DXVECTOR3* wind = nullptr) {
  if (auto spawn = TheGuildEffectSpawners().SpawnSmokeParticle)
    spawn(point, size, colour, wind, true, spread, kSmokeLayer, kSmokeLife, 0.0);
}

void DefaultSmoke(uint32_t colour, const D3DXVECTOR3& point, float size) {
  if (auto spawn = TheGuildEffectSpawners().SpawnDefaultSmoke)
    spawn(colour, point, size, kSmokeLife);
}

void SmokeBurst(const D3DXVECTOR3& point, float size) {
  if (auto spawn = TheGuildEffectSpawners().SpawnSmokeBurstParticle)
    spawn(point, size, 5.0f, kSmokeLife);
}

void Ember(const D3DXVECTOR3& point, float size) {
  if (auto spawn = TheGuildEffectSpawners().SpawnHeartParticle) spawn(point, size, kSmokeLife);
}

// Harvests pending sparkle (at the "twinkle" row when there is one); otherwise a fixture that plays
// music shows its notes.
void HarvestOrMusic(const CObject& object, const ObjData& placed, const ObjectFrame& frame,
                    const orvane::gldeffectinf_t& row, double clock, double step) {
  const GuildEffectSpawners& spawners = TheGuildEffectSpawners();
  const D3DXVECTOR3 point = frame(OffsetOf(row));
  // Pending harvests win over music: this branch returns even when no sparkle is spawned, so a
  // music fixture shows no notes until it is harvested. 9 pending harvests give the first colour,
  // 10 the second.
  if (ObjectHasFlag(placed, kAmbientEffectsHarvestable) && placed.pendingHarvests > 0) {
    const orvane::gldeffectinf_t* twinkle = FindTwinkleEffect(placed.fixtureId);
    const uint32_t colour =
        placed.pendingHarvests < kBrightSparkleHarvests ? 0xFF787878u : 0xFFFF6464u;
    if (spawners.CreateSparkleBurst == nullptr) return;
    if (twinkle != nullptr)
      spawners.CreateSparkleBurst(frame(OffsetOf(*twinkle)), twinkle->size, colour, clock, step);
    else
      spawners.CreateSparkleBurst(point, row.size, colour, clock, step);
    return;
  }
  if (IsPlayingMusicFixture(object.tag) && spawners.EmitMusicNotes != nullptr)
    spawners.EmitMusicNotes(point, row.size, clock, step);
}

void NamedEmitter(const CObject& object, const ObjectFrame& frame,
                  const orvane::gldeffectinf_t& row, double clock, double step) {
  // Emits once however many multiples the step crossed, so a long step thins the smoke instead of
  // piling it up. The fountain below repeats its burst instead.
  if (CrossedMultiples(clock, step, kEmitPeriod) == 0) return;
  const char* name = row.emitter;
  // Case is ignored, but the whole name must match, because the terminator is compared too: "fire"
  // does not take "fire2". A name that matches none of the tests emits nothing.
  const auto is = [name](const char* other) { return strncasecmp(name, other, 32) == 0; };
  const D3DXVECTOR3 point = frame(OffsetOf(row));
  const float size = row.size;
  if (is("fire")) return Smoke(point, size, 0xA0C85032, 5.0f);
  if (is("fire_b")) return Smoke(point, size, 0xA01432C8, 5.0f);
  if (is("fire2")) return Smoke(point, size, 0xA0C85032, 2.0f);
  if (is("fire2_b")) return DefaultSmoke(0xA01432C8, point, size);
  if (is("fire2_h")) {
    DefaultSmoke(0x50C85A78, point, size);
    // Runs inside the 0.1 s gate, which works because multiples of 0.2 are multiples of 0.1 too.
    // With a step of 0.1, clock 0.25 gives smoke and an ember, clock 0.35 smoke only.
    if (CrossedMultiples(clock, step, kEmberPeriod) != 0)
      Ember(point + D3DXVECTOR3(0, size, 0), size);
    return;
  }
  if (is("fire3")) {
    Smoke(point, size, 0xA0C85032, 5.0f);
    // The side offset is added before the frame is applied, so the two outer flames turn with the
    // object.
    for (float side : {1.45f, -1.45f})
      Smoke(frame(OffsetOf(row) + D3DXVECTOR3(side, -0.25f, 0)), size, 0xA0C85032, 5.0f);
    return;
  }
  if (is("spring")) {
    for (float side : {2.5f, -2.5f})
      SmokeBurst(frame(OffsetOf(row) + D3DXVECTOR3(side, 0, 0)), size);
    return;
  }
  if (is("smoke")) {
    const float yaw = object.angle.y;
    // Upward and along the object's yaw, given directly in world axes: at yaw 0 it blows toward
    // +z.
    const D3DXVECTOR3 wind(std::sin(yaw), 1.0f, std::cos(yaw));
    Smoke(point, size, 0x64C8C8C8, 2.0f, &wind);
  }
}

}  // namespace

// Clock 0.35 with step 0.2 and period 0.1 gives floor(3.5) - floor(1.5) = 2.
int32_t CrossedMultiples(double clock, double step, double period) {
  return static_cast<int32_t>(std::floor(clock / period) - std::floor((clock - step) / period));
}

void RunAmbientEffects(const CObject& object, double clock, double step) {
  const ObjData* placed = FindObjData(object.tag);
  if (placed == nullptr) return;
  const orvane::gldeffectinf_t* row = FirstEffectRow(static_cast<uint32_t>(placed->fixtureId));
  if (row == nullptr) return;
  const ObjectFrame frame(object);
  HarvestOrMusic(object, *placed, frame, *row, clock, step);
  NamedEmitter(object, frame, *row, clock, step);
}

std::optional<Footprint> UnitFootprint(const MapDefinition& definition, int32_t unit) {
  bool found = false;
  Cell low{}, high{};
  for (int32_t row = 0; row < definition.height; ++row) {
    for (int32_t col = 0; col < definition.width; ++col) {
      if (definition.CellAt(col, row)->unit != unit) continue;
      // The first cell found sets both corners; later ones only widen them. Cells at (2, 3) and
      // (4, 3) give a footprint 3 wide and 1 high, gap included, hence the + 1 below.
      low = found ? Cell{std::min(low.col, col), std::min(low.row, row)} : Cell{col, row};
      high = found ? Cell{std::max(high.col, col), std::max(high.row, row)} : Cell{col, row};
      found = true;
    }
  }
  if (!found) return std::nullopt;
  return Footprint{low.col, low.row, high.col - low.col + 1, high.row - low.row + 1};
}

bool UnitCentre(const MapDefinition& definition, int32_t unit, D3DXVECTOR3* centre) {
  const std::optional<Footprint> cells = UnitFootprint(definition, unit);
  // The caller's centre is left unwritten on failure, so the result must be tested first.
  if (!cells) return false;
  *centre = FootprintCentre(definition, *cells);
  return true;
}

void RunPotFountain(const MapDefinition& definition, double clock, double step) {
  D3DXVECTOR3 point;
  if (!UnitCentre(definition, kPotUnit, &point)) return;
  constexpr float kSize = 0.6f;
  constexpr uint32_t kColour = 0xA0C85032;
  const D3DXVECTOR3 corners[] = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
  // Clock 1.05 with step 0.2 crosses two multiples and makes two bursts. Each is 11 puffs: one in
  // the middle, four at the corners and six higher up, blown outward at random angles.
  for (int32_t burst = CrossedMultiples(clock, step, kEmitPeriod); burst > 0; --burst) {
    Smoke(point, kSize, kColour, 5.0f);
    for (const D3DXVECTOR3& corner : corners) Smoke(point + corner * 0.7f, kSize, kColour, 5.0f);
    for (int i = 0; i < 6; ++i) {
      const float angle = 2 * std::numbers::pi_v<float> * RandomFloat();
      const D3DXVECTOR3 wind = D3DXVECTOR3(std::cos(angle), 0, std::sin(angle)) * 2.2f;
      Smoke(point + D3DXVECTOR3(0, 1.4f, 0), kSize, kColour, 5.0f, &wind);
    }
  }
}

}  // namespace pellix
