// What the field-mode tests share: a field mode on the headless device with data roots set, a
// drawable that draws a lit square facing the eye or a lit ground, and the device's pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "battle/field/field_system.h"
#include "core/path_table.h"
#include "media/graphic/render_guards.h"
#include "tests/modes/mode_fixture.h"

namespace field_test {

class test_field_mode_t : public orvane::field::system_t {
 public:
  test_field_mode_t() : system_t("battle", "BtlResult", "battle_test") {}
  using system_t::begin_frame_effects;
};

// A square of half size `half` around its position, facing -z (toward an eye on the -z side), or
// lying flat and facing up; normals for lighting, white material.
class lit_square_t : public orvane::field::drawable_t {
 public:
  enum facing_t { toward_eye, facing_up };
  lit_square_t(D3DXVECTOR3 at, float half, facing_t facing, int cells = 1)
      : half_(half), facing_(facing), cells_(cells) {
    position = at;
  }

  void draw() override {
    struct vertex_t {
      float x, y, z, nx, ny, nz;
    };
    std::vector<vertex_t> vertices;
    const float step = 2 * half_ / static_cast<float>(cells_);
    const auto corner = [&](int column, int row) -> vertex_t {
      const float u = -half_ + step * static_cast<float>(column);
      const float v = half_ - step * static_cast<float>(row);
      if (facing_ == toward_eye) return {position.x + u, position.y + v, position.z, 0, 0, -1};
      return {position.x + u, position.y, position.z + v, 0, 1, 0};
    };
    for (int row = 0; row < cells_; ++row) {
      for (int column = 0; column < cells_; ++column) {
        for (const auto& [c, r] : {std::pair{column, row},
                                   {column + 1, row},
                                   {column, row + 1},
                                   {column + 1, row},
                                   {column + 1, row + 1},
                                   {column, row + 1}})
          vertices.push_back(corner(c, r));
      }
    }
    IDirect3DDevice9* device = D3DDevice();
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&material);
    const orvane::graphic::render_state_guard_t colour_vertex(D3DRS_COLORVERTEX, false);
    const orvane::graphic::render_state_guard_t cull(D3DRS_CULLMODE,
                                                     static_cast<uint32_t>(D3DCULL_NONE));
    const orvane::graphic::fvf_guard_t format(D3DFVF_XYZ | D3DFVF_NORMAL);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(vertices.size() / 3),
                            vertices.data(), sizeof(vertex_t));
    ++draws;
  }
  void draw_pass(int32_t pass, const bool&) override { passes.push_back(pass); }
  bool update(orvane::field::system_t&, double dt) override {
    updates.push_back(dt);
    return true;
  }

  int draws = 0;
  std::vector<int32_t> passes;
  std::vector<double> updates;

 private:
  float half_;
  facing_t facing_;
  int cells_;
};

class FieldModeFixture : public modes_test::ModeFixture {
 protected:
  void SetUp() override {
    ModeFixture::SetUp();
    if (IsSkipped()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  }

  std::vector<D3DCOLOR> Pixels() {
    return headless_device::ReadBackBuffer(TheD3DApplication->device);
  }
  D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, uint32_t x, uint32_t y) {
    return pixels[y * kWidth + x] & 0xFFFFFF;
  }
};

}  // namespace field_test
