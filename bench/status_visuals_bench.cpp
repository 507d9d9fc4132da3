// Status visuals: 50 units on the sample meadow with conditions 1 to 14 on, each advancing its
// status clock and showing its conditions' streams and colour rings every 1/60 s step, against the
// same billboards handed to the engine from spawn records made beforehand (each textured by its
// picture's name); each frame's pieces are deleted again, the pictures loaded once. Prints both times and the ratio it is judged by
// (visuals / records, at most 1.3 wanted).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/unit.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/status_block.h"
#include "bench/best_ratio.h"
#include "bench/conditioned_units.h"
#include "bench/meadow_battle.h"
#include "efEffect/install_skill_effects.h"
#include "gamedata/item_effect_type.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/billboard_sprite.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/vertex_manager.h"

namespace {

using orvane::battle::status_block_t;
using orvane::battle::unit_t;

constexpr int kUnits = 50;
constexpr double kStep = 1.0 / 60;
constexpr int kFrames = 60;  // a second of steps: every stream and ring emits in it

// One second of the units' steps; the pieces they made are deleted after each step.
size_t VisualsSecond(std::vector<std::shared_ptr<unit_t>>& units) {
  for (int frame = 0; frame < kFrames; ++frame) {
    for (auto& unit : units) {
      status_block_t::advance(*unit, kStep);
      status_block_t::draw_visuals(*unit, nullptr, kStep);
    }
    ClearAllEffects();
  }
  return units.size();
}

// What one billboard was made as: its layer, life, record, texture, tracks and kind.
struct Made {
  int32_t layer;
  double life;
  BillboardSpawn start;
  std::string texture;  // the effect picture's name, empty none
  uint8_t zTest;
  MotionEvaluator tracks[7];
  int kind;  // 0 plain, 1 world quad, 2 sprite
  float axis[3];
  uint8_t align, face;
  SpriteSheet sheet;
};

// The effect picture's name of a texture loaded from the effect folder.
std::string PictureName(const D3DTexture* texture) {
  if (texture == nullptr) return {};
  const std::string& path = texture->path;
  const size_t slash = path.find_last_of("\\/");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  return path.substr(start,
                     dot == std::string::npos || dot < start ? std::string::npos : dot - start);
}

// The billboards of one second of the units' steps, frame by frame, kept as records.
std::vector<std::vector<Made>> RecordSecond(std::vector<std::shared_ptr<unit_t>>& units) {
  std::vector<std::vector<Made>> frames;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (auto& unit : units) {
      status_block_t::advance(*unit, kStep);
      status_block_t::draw_visuals(*unit, nullptr, kStep);
    }
    std::vector<Made>& made = frames.emplace_back();
    for (int32_t layer = 0; layer < kBillboardLayers; ++layer) {
      if (g_billboardManagers[layer] == nullptr) continue;
      for (CBillboard* b : g_billboardManagers[layer]->billboards) {
        if (b == nullptr) continue;
        Made m{layer,
               b->duration,
               b->start,
               PictureName(b->texture),
               b->zTest,
               {b->positionTrack, b->sizeTrack, b->pivotTrack, b->angleTrack, b->colorTrack,
                b->alphaTrack, b->uvTrack},
               0,
               {},
               0,
               0,
               {}};
        if (auto* quad = dynamic_cast<CPrimitive*>(b)) {
          m.kind = 1;
          std::copy_n(quad->axis, 3, m.axis);
          m.align = quad->alignToAxis;
          m.face = quad->faceCamera;
        } else if (auto* sprite = dynamic_cast<CBBSprite*>(b)) {
          m.kind = 2;
          m.sheet = sprite->sheet;
        }
        made.push_back(m);
      }
    }
    ClearAllEffects();
  }
  return frames;
}

CBillboard* Rebuild(const Made& m) {
  if (m.kind == 1) {
    auto* quad = new CPrimitive(m.start, m.life, m.layer);
    std::copy_n(m.axis, 3, quad->axis);
    quad->alignToAxis = m.align;
    quad->faceCamera = m.face;
    return quad;
  }
  if (m.kind == 2) return new CBBSprite(m.layer, m.sheet, m.life, m.start);
  return new CBillboard(m.start, m.life, m.layer);
}

// The same billboards handed to the engine from their records.
size_t RecordsSecond(const std::vector<std::vector<Made>>& frames) {
  for (const std::vector<Made>& made : frames) {
    for (const Made& m : made) {
      CBillboard* b = Rebuild(m);
      if (CVertexMgr::AddBillboard(b) == nullptr) continue;
      if (!m.texture.empty()) LoadEffectTexture(m.texture.c_str(), &b->texture);
      b->zTest = m.zTest;
      b->positionTrack = m.tracks[0];
      b->sizeTrack = m.tracks[1];
      b->pivotTrack = m.tracks[2];
      b->angleTrack = m.tracks[3];
      b->colorTrack = m.tracks[4];
      b->alphaTrack = m.tracks[5];
      b->uvTrack = m.tracks[6];
    }
    ClearAllEffects();
  }
  return frames.size();
}

}  // namespace

int main() {
  orvane::battle::system_t* battle = OpenMeadowBattle("status_visuals_bench");
  if (battle == nullptr) return 1;
  InstallSkillEffectServices();
  battle->running = true;
  // One count of each picture held for the whole run, so that no frame decodes them again.
  std::vector<D3DTexture*> pictures;
  for (const char* name : {"bubble_00", "B_confueffect", "B_paralyseffect", "smoke_00", "ball_02"})
    LoadEffectTexture(name, &pictures.emplace_back());
  std::vector<std::shared_ptr<unit_t>> units = MakeConditionedUnits(battle, kUnits, 0, -5);
  const std::vector<std::vector<Made>> frames = RecordSecond(units);
  size_t pieces = 0;
  for (const auto& made : frames) pieces += made.size();
  const best_times_t best =
      BestTimes([&] { return VisualsSecond(units); }, [&] { return RecordsSecond(frames); }, 20);
  std::printf(
      "%d units with conditions 1 to 14, a second of 1/60 s steps (%zu pieces): %.3f ms a step; "
      "the same billboards from records: %.3f ms; ratio %.2f (at most 1.3 wanted)\n",
      kUnits, pieces, best.a * 1e3 / kFrames, best.b * 1e3 / kFrames, best.ratio());
  for (D3DTexture*& picture : pictures) ReleaseTextureHandle(&picture);
  units.clear();
  delete battle;
  D3D_DestroyApplication();
  return 0;
}
