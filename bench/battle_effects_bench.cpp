// A battle frame's effects: on the sample meadow, 50 fighting units with conditions 1 to 14 showing
// their status visuals for a second, with the heaviest skill effects made beside them (four waves of
// 200 petals, a tornado of 360 sheets, a fire storm, a healing, a sword skill, a thrust and ten
// drains in flight), all then kept alive at 1024 x 576 and updated and drawn a frame at a time
// through the effect engine; against the same quads drawn bare as plain billboards of one manager
// with no tracks, in the same run. Both timed with glFinish; prints the effects' frame as a share
// of a 60 Hz frame and the ratio it is judged by (effects / bare, at most 1.3 wanted).
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/unit.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/status_block.h"
#include "bench/best_ratio.h"
#include "bench/conditioned_units.h"
#include "bench/effect_bench_parts.h"
#include "bench/meadow_battle.h"
#include "efEffect/drain_beam.h"
#include "efEffect/god_power_sakura.h"
#include "efEffect/healing.h"
#include "efEffect/install_skill_effects.h"
#include "efEffect/sword_skill.h"
#include "efEffect/thrust.h"
#include "efEffect/tornado.h"
#include "gamedata/item_effect_type.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"

namespace {

using orvane::battle::status_block_t;
using orvane::battle::unit_t;

constexpr int kUnits = 50;
constexpr double kStep = 1.0 / 60;
constexpr double kForever = 1e9;
constexpr int32_t kPlainLayer = 15;

void MakeHeavyEffects() {
  CreateSakura({0, -3, 0}, 5);
  CreateTornado({-4, -3, 2}, 12);
  CreateFireStorm({4, -3, 2}, 1);
  StartHealing({-2, -3, 0}, 1.5f, 4, 1, 60, 1);
  CreateSwordSkill({2, -3, 0}, 6, 0.3f);
  CreateHitThrust2({0, -2, -1}, 6, 0.5f);
  for (int i = 0; i < 10; ++i) CreateDrain({float(i) - 5, -2, 0}, 900, 60, 0.4f, 0);
}

// Every quad kept alive where it stands; the tasks that only spawn end by themselves.
size_t Freeze() {
  size_t quads = 0;
  for (CVertexMgr* manager : g_billboardManagers)
    if (manager != nullptr)
      for (CBillboard* b : manager->billboards)
        if (b != nullptr) {
          b->duration = kForever;
          ++quads;
        }
  return quads;
}

// The same quads as plain billboards, in a manager of their own outside the effect table.
CVertexMgr* PlainCopies() {
  auto* plain = new CVertexMgr(kPlainLayer);
  UnregisterEffect(plain);
  for (CVertexMgr* manager : g_billboardManagers) {
    if (manager == nullptr || manager == plain) continue;
    for (CBillboard* b : manager->billboards) {
      if (b == nullptr) continue;
      CBillboard* copy = PlainCopy(*b, kPlainLayer, kForever);
      plain->PlaceBillboard(copy);
    }
  }
  return plain;
}

size_t EffectsFrame(GlDevice* device) {
  UpdateEffects(kStep);
  for (int32_t layer = 0; layer < kPlainLayer; ++layer) DrawEffects(layer, 0xFFFFFFFF);
  device->FlushBatch();
  glFinish();
  return 1;
}

}  // namespace

int main() {
  orvane::battle::system_t* battle = OpenMeadowBattle("battle_effects_bench");
  if (battle == nullptr) return 1;
  InstallSkillEffectServices();
  auto* device = static_cast<GlDevice*>(TheD3DApplication->device);
  SetFrontCamera(device, D3DBLEND_ONE);
  std::vector<std::shared_ptr<unit_t>> units = MakeConditionedUnits(battle, kUnits, -3, -2);
  MakeHeavyEffects();
  // A second and a half of the fight: the units' visuals stream, every effect has emitted.
  UpdateEffects(0);
  for (int frame = 0; frame < 90; ++frame) {
    for (auto& unit : units) {
      status_block_t::advance(*unit, kStep);
      status_block_t::draw_visuals(*unit, nullptr, kStep);
    }
    UpdateEffects(kStep);
  }
  const size_t quads = Freeze();
  EffectsFrame(device);
  CVertexMgr* plain = PlainCopies();
  const best_times_t best = TimeAgainstPlain(
      device, [&] { return EffectsFrame(device); }, plain, kStep);
  std::printf(
      "%zu quads of 50 units' status visuals and the heaviest skill effects: %.3f ms a frame "
      "(%.0f %% of a 60 Hz frame); the same quads drawn bare: %.3f ms; ratio %.2f (at most 1.3 "
      "wanted)\n",
      quads, best.a * 1e3, best.a * 60 * 100, best.b * 1e3, best.ratio());
  delete plain;
  units.clear();
  ClearAllEffects();
  delete battle;
  D3D_DestroyApplication();
  return 0;
}
