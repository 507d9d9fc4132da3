// A battle frame's units as their skins draw them, timed with glFinish: 50 sample sprite units
// synced and drawn in passes 3 to 6 with their ground shadows, against the same sprites drawn
// layer by layer straight through DrawSprite3D and the same shadow quads in one bare indexed
// draw, in alternating rounds. Prints the ratio (goal 1.3x or less).
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "battle/unit.h"
#include "battle/units.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/sprite_skin.h"
#include "bench/best_ratio.h"
#include "bench/unit_skin_bench.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/render_guards.h"
#include "scenario/sprite_draw.h"
#include "scenario/sprite_instance.h"

namespace {

constexpr int kUnits = 50;
constexpr int kFrames = 20;

using orvane::battle::sprite_skin_t;
using orvane::battle::unit_t;

// Each unit keeps the address of row, not a copy, so the row must outlive the units; main declares
// it before the list for that reason.
std::vector<std::shared_ptr<unit_t>> MakeUnits(orvane::battle::units_t& units,
                                               const orvane::battle::unitinf_t& row) {
  std::vector<std::shared_ptr<unit_t>> made;
  for (int i = 0; i < kUnits; ++i) {
    auto unit = std::make_shared<unit_t>(nullptr, 2);
    unit->info = &row;
    unit->body.skin = orvane::battle::make_null_skin(nullptr, &row);
    // make_skin gets only the unit, so info and the placeholder skin are set before it. Position
    // and facing follow it, so that they land on the skin the unit ends up with.
    orvane::battle::make_skin(*unit);
    // Ten columns and five rows, 6 apart and centred on the origin: unit 0 stands at (-27, -12),
    // unit 49 at (27, 12).
    unit->body.skin->position = {static_cast<float>(i % 10) * 6 - 27, 0,
                                 static_cast<float>(i / 10) * 6 - 12};
    unit->body.skin->set_facing(0.3f * static_cast<float>(i), true);
    unit->body.shadow_size = row.scale;
    unit->body.shadow_alpha = 255;
    units.add(unit);
    made.push_back(unit);
  }
  return made;
}

// The skins' sprites and the shadow arrays as the skins left them, drawn with nothing around.
struct bare_frame_t {
  std::vector<ISprite*> sprites;
  const orvane::battle::units_t::shadows_t* shadows = nullptr;

  // Needs shadows set and its arrays filled, which takes one earlier round through the skins. The
  // layer loop is the outer one, so all sprites draw layer 2 before the first draws layer 3.
  void draw() const {
    for (const int32_t layer : {2, 3, 4, 0, 1}) {
      for (ISprite* sprite : sprites) DrawSprite3D(sprite, layer);
    }
    IDirect3DDevice9* device = D3DDevice();
    const orvane::graphic::texture_guard_t texture(0, shadows->texture);
    const orvane::graphic::fvf_guard_t format(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const orvane::graphic::blend_guard_t blend(*orvane::graphic::blend_presets()[6]);
    const orvane::graphic::render_state_guard_t alpha_blend(D3DRS_ALPHABLENDENABLE, true);
    const orvane::graphic::render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, false);
    const orvane::graphic::render_state_guard_t lighting(D3DRS_LIGHTING, false);
    // One quad for each unit: 200 vertices and 100 triangles, read through 300 indices of 16 bits.
    // The counts come from kUnits and not from the arrays, so the arrays must hold a shadow for
    // all 50 units.
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4 * kUnits, 2 * kUnits,
                                   shadows->indices.data(), D3DFMT_INDEX16,
                                   shadows->vertices.data(), sizeof(shadows->vertices[0]));
  }
};

}  // namespace

int main() {
  GlDevice* device = OpenUnitSkinBench();
  if (device == nullptr) return 1;
  const orvane::battle::unitinf_t row = BenchUnitRow(10, 0, "swordsman");
  orvane::battle::units_t units(nullptr);
  const auto made = MakeUnits(units, row);
  // The sprite pointers are borrowed from the skins, which the units in made keep alive. The cast
  // is to a reference, so a unit with another kind of skin throws here.
  bare_frame_t bare;
  for (const auto& unit : made)
    bare.sprites.push_back(dynamic_cast<sprite_skin_t&>(*unit->body.skin).sprite.get());

  const auto skins = [&] {
    for (int frame = 0; frame < kFrames; ++frame) {
      for (const auto& unit : made) unit->body.skin->sync_sprite();
      for (int32_t pass = 3; pass <= 6; ++pass) {
        for (const auto& unit : made) unit->body.skin->draw_pass(pass, false);
      }
      orvane::battle::draw_unit_shadows(units);
    }
    // Flushing hands over draws still held in the batch and glFinish waits until they are done, so
    // the round's time includes the drawing itself. The bare round ends the same way.
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  // This untimed round syncs the sprites and fills the shadow arrays that the bare frame reads; it
  // must come before the first bare draw.
  skins();
  bare.shadows = &units.shadows();
  const auto plain = [&] {
    for (int frame = 0; frame < kFrames; ++frame) bare.draw();
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  const best_times_t best = BestTimes(skins, plain, 60);
  device->EndScene();
  std::printf("%d sprite units with shadows, through their skins: %.3f ms a frame\n", kUnits,
              best.a * 1e3 / kFrames);
  std::printf("the same sprites and shadow quads drawn bare: %.3f ms a frame\n",
              best.b * 1e3 / kFrames);
  std::printf("skins / bare: %.2fx (goal 1.3x or less)\n", best.ratio());
  units.clear();
  return 0;
}
