// A battle frame's model units as their skins run them, timed with glFinish: 50 sample puppets
// swinging with a club and its trail, each skin's frame step (turning, placing, the animation of
// body and club with the skinning, the trails) and its pass-6 draw, against the animation
// controllers of the same objects advanced bare and the same trail vertices drawn bare, in
// alternating rounds. Prints the ratio (goal 1.5x or less).
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "battle/unit.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "bench/best_ratio.h"
#include "bench/unit_skin_bench.h"
#include "media/graphic/render_guards.h"
#include "media/mesh/d3d_object.h"
#include "scene/field/model.h"

namespace {

constexpr int kUnits = 50;
constexpr int kFrames = 20;
constexpr double kFrame = 1.0 / 60.0;

using orvane::battle::model_skin_t;
using orvane::battle::unit_t;

std::vector<std::shared_ptr<unit_t>> MakeUnits(const orvane::battle::unitinf_t& row) {
  std::vector<std::shared_ptr<unit_t>> made;
  for (int i = 0; i < kUnits; ++i) {
    auto unit = std::make_shared<unit_t>(nullptr, 2);
    unit->info = &row;
    unit->body.skin = orvane::battle::make_null_skin(nullptr, &row);
    orvane::battle::make_skin(*unit);
    auto skin = orvane::battle::skin_cast_to_model(unit->body.skin);
    skin->position = {static_cast<float>(i % 10) * 6 - 27, 0, static_cast<float>(i / 10) * 6 - 12};
    skin->set_facing(0.3f * static_cast<float>(i), true);
    skin->attach_weapon(skin->find_body_frame("Hand_R"), {"club", ""}, nullptr,
                        {"Trail_Root", "Trail_Tip", 0xC0FFFFFF});
    skin->set_trails_enabled(true);
    skin->play_animation("ATTACK0_BEGIN", true);
    made.push_back(unit);
  }
  return made;
}

// The skins' animated objects and trail vertices as the skins left them, run with nothing around.
struct bare_frame_t {
  std::vector<D3DObject*> objects;
  std::vector<const model_skin_t::trail_t*> trails;
  std::vector<uint16_t> indices;

  void advance() const {
    for (D3DObject* object : objects) object->AdvanceTime(kFrame);
  }
  void draw() const {
    IDirect3DDevice9* device = D3DDevice();
    const orvane::graphic::fvf_guard_t format(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    const orvane::graphic::render_state_guard_t alpha_blend(D3DRS_ALPHABLENDENABLE, true);
    const orvane::graphic::render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, false);
    const orvane::graphic::render_state_guard_t culling(D3DRS_CULLMODE, uint32_t{D3DCULL_NONE});
    const orvane::graphic::texture_guard_t no_texture(0);
    for (const model_skin_t::trail_t* trail : trails) {
      if (trail->triangles == 0) continue;
      device->DrawIndexedPrimitiveUP(
          D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(trail->vertices.size()), trail->triangles,
          indices.data(), D3DFMT_INDEX16, trail->vertices.data(), sizeof(trail->vertices[0]));
    }
  }
};

}  // namespace

int main() {
  GlDevice* device = OpenUnitSkinBench();
  if (device == nullptr) return 1;
  const orvane::battle::unitinf_t row = BenchUnitRow(104, 1, "puppet");
  const auto made = MakeUnits(row);
  std::vector<std::shared_ptr<model_skin_t>> skins;
  for (const auto& unit : made)
    skins.push_back(orvane::battle::skin_cast_to_model(unit->body.skin));
  for (int frame = 0; frame < 10; ++frame)
    for (const auto& skin : skins) skin->update(kFrame);

  bare_frame_t bare;
  for (const auto& skin : skins) {
    bare.objects.push_back(skin->body.model()->object);
    for (const auto& append : skin->appended) bare.objects.push_back(append->model()->object);
    for (const auto& trail : skin->trails) bare.trails.push_back(&trail);
  }
  for (uint16_t q = 0; q < 200; ++q)
    for (const uint16_t offset : {0, 1, 2, 2, 1, 3}) bare.indices.push_back(2 * q + offset);

  const auto through_skins = [&] {
    for (int frame = 0; frame < kFrames; ++frame) {
      for (const auto& skin : skins) skin->update(kFrame);
      for (const auto& skin : skins) skin->draw_pass(6, false);
    }
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  const auto plain = [&] {
    for (int frame = 0; frame < kFrames; ++frame) {
      bare.advance();
      bare.draw();
    }
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  const best_times_t best = BestTimes(through_skins, plain, 60);
  device->EndScene();
  std::printf("%d model units with a weapon and its trail, through their skins: %.3f ms a frame\n",
              kUnits, best.a * 1e3 / kFrames);
  std::printf("the same controllers advanced and trail vertices drawn bare: %.3f ms a frame\n",
              best.b * 1e3 / kFrames);
  std::printf("skins / bare: %.2fx (goal 1.5x or less)\n", best.ratio());
  return 0;
}
