// The head-up display drawn on the headless device at interface scales 1 and 1.5, in the layer
// slot's order over a grey field: three status panels (one per style, moved down from the top left
// so that all three show), the status icon column, the notice strip half faded in, the centred
// message, the command bar with its selection and a cover, and the lit item box; then the plain
// pause panel alone; then the world markers over a ground seen from above: a target marker's
// cursor and its square (bright where the ground is in front, dim behind a nearer surface), ground
// highlights darkening and glowing red, and bomb flashes darkening then adding. Read back and kept
// as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/hud/bomb_points.h"
#include "battle/hud/center_messages.h"
#include "battle/hud/command_bar.h"
#include "battle/hud/ground_marks.h"
#include "battle/hud/item_box_panel.h"
#include "battle/hud/marker_states.h"
#include "battle/hud/notice_panel.h"
#include "battle/hud/pause_panels.h"
#include "battle/hud/status_icons.h"
#include "battle/hud/status_panel.h"
#include "battle/hud/target_markers.h"
#include "media/graphic/render_guards.h"
#include "services/battle_units.h"
#include "tests/battle/field_mode_fixture.h"
#include "tests/battle/hud_fixture.h"
#include "tests/battle/side_documents.h"
#include "tests/media/back_buffer_picture.h"

namespace hud_test {
namespace {

constexpr D3DCOLOR kField = 0xff808080;

bool near_colour(D3DCOLOR a, D3DCOLOR b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 8)
      return false;
  return true;
}

class HudPixels : public HudWorld, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    scale_ = GetParam();
    HudWorld::SetUp();
  }
  void TearDown() override {
    view_.reset();
    HudWorld::TearDown();
  }

  // The pixel at a point of the 1024 x 576 canvas, scaled.
  D3DCOLOR At(float x, float y) const {
    const auto s = static_cast<float>(scale_);
    const auto px = static_cast<size_t>(x * s), py = static_cast<size_t>(y * s);
    return pixels_[py * width_ + px];
  }
  void Expect(float x, float y, D3DCOLOR colour, const char* what) const {
    EXPECT_TRUE(near_colour(At(x, y), colour))
        << what << " at " << x << ", " << y << ": " << std::hex << At(x, y) << " not " << colour;
  }

  void Keep(const std::string& name) {
    pixels_ = ReadBackBuffer();
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR,
                                      name + "_" + std::to_string(scale_).substr(0, 3) + ".png");
  }

  // The pixel under a world point, as the view projects it.
  D3DCOLOR Under(const D3DXVECTOR3& world) const {
    const D3DXVECTOR3 p = view_->project_point(world);
    return pixels_[static_cast<size_t>(p.y) * width_ + static_cast<size_t>(p.x)];
  }
  void ExpectUnder(const D3DXVECTOR3& world, D3DCOLOR colour, const char* what) const {
    EXPECT_TRUE(near_colour(Under(world), colour))
        << what << ": " << std::hex << Under(world) << " not " << colour;
  }

  // The ground seen straight down from above, eight canvas pixels to a world unit, on the view and
  // the device alike.
  void LookDown() {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float units = 8 * static_cast<float>(scale_);
    view_ = std::make_unique<field_test::test_field_mode_t>();
    view_->captured_viewport = {0, 0, width_, height_, 0.0f, 1.0f};
    D3DXMatrixOrthoLH(&view_->captured_projection, w / units, h / units, 1, 100);
    const D3DXVECTOR3 eye(32, 50, 20), at(32, 0, 20), up(0, 0, -1);
    D3DXMatrixLookAtLH(&view_->captured_view, &eye, &at, &up);
    D3DXMatrixIdentity(view_->world.get());
    device_->SetTransform(D3DTS_PROJECTION, &view_->captured_projection);
    device_->SetTransform(D3DTS_VIEW, &view_->captured_view);
    device_->SetTransform(D3DTS_WORLD, view_->world.get());
  }

  // Begins a frame over the ground's colour with the depth cleared.
  void BeginGround(D3DCOLOR ground) {
    LookDown();
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ground, 1.0f, 0);
  }

  std::vector<D3DCOLOR> pixels_;
  std::unique_ptr<field_test::test_field_mode_t> view_;  // made once the device is
};

// The cells of a one-cell footprint and of a shape of two cells in every direction.
const orvane::field::bound_shape_t& shape_of(const orvane::field::point_set_t& cells, bool single) {
  static std::vector<std::unique_ptr<orvane::field::bound_shape_t>> made;
  auto& shape = *made.emplace_back(std::make_unique<orvane::field::bound_shape_t>());
  shape.empty = false;
  shape.single = single;
  for (const auto& cell : cells) shape.max_x = std::max(shape.max_x, cell.x);
  shape.sets.fill(&cells);
  return shape;
}
const orvane::field::point_set_t kOneCell{{0, 0}};
const orvane::field::point_set_t kTwoCells{{0, 0}, {1, 0}};

// Ground of the field's colour one unit above the ground (nearer the eye) over a rectangle of
// x and z, writing depth.
void DrawRaisedGround(IDirect3DDevice9& device, float x0, float x1, float z0, float z1) {
  struct vertex_t {
    float x, y, z;
    D3DCOLOR colour;
  };
  const vertex_t quad[4] = {
      {x0, 1, z0, kField}, {x1, 1, z0, kField}, {x0, 1, z1, kField}, {x1, 1, z1, kField}};
  const orvane::graphic::render_state_guard_t lighting(D3DRS_LIGHTING, false);
  const orvane::graphic::render_state_guard_t cull(D3DRS_CULLMODE, D3DCULL_NONE);
  const orvane::graphic::render_state_guard_t depth(D3DRS_ZENABLE, true);
  const orvane::graphic::render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, true);
  device.SetTexture(0, nullptr);
  device.SetFVF(0x042);
  device.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(vertex_t));
}

TEST_P(HudPixels, ThePanelsStandWhereThePlayerLooks) {
  const hud_layout_t layout = Layout();
  const float s = layout.s;
  std::vector<std::unique_ptr<orvane::battle::status_panel_t>> panels;
  for (int32_t style = 0; style < 3; ++style) {
    hud_layout_t placed = layout;
    placed.left = 560 * s;
    placed.top = (120 + static_cast<float>(style) * 100) * s;
    panels.push_back(std::make_unique<orvane::battle::status_panel_t>(placed));
    panels.back()->set_unit(ShownUnit(70, 100, 30, 20.0f * (style + 1), 2, 3));
  }
  orvane::battle::status_icons_t icons(layout);
  auto shown = ShownUnit(1, 1, 0, 0, 0, 0);
  for (const int32_t id : {1, 4, 9}) shown->status_entries()[id].active = true;
  icons.unit = shown;
  icons.request(0);
  icons.advance();
  orvane::battle::notice_panel_t notices(layout);
  notices.post_text("Notice");
  notices.advance(1.0 / 16);
  notices.advance(1.0 / 16);  // half faded in
  orvane::battle::center_messages_t messages(layout);
  const auto handle = messages.add("Centred");
  messages.advance(0.5);
  for (int32_t slot = 0; slot < 3; ++slot) control.slot_entries()[slot] = {0x100 + slot, {}, 3, 3};
  orvane::battle::command_bar_t bar(layout, host, control);
  host.selected = 5;
  bar.set_unit(shown);
  bar.set_slot_enabled(1, false);
  orvane::battle::item_box_panel_t box(layout, host);
  box.expect_delivery();

  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kField, 1.0f, 0);
  {
    const orvane::graphic::sprite_state_guard_t sprite;
    const orvane::battle::layer_states_t states;
    notices.ticker.draw();
    box.draw();
    bar.draw();
    icons.draw();
    for (auto& panel : panels) panel->draw();
    messages.draw();
  }
  device_->EndScene();
  Keep("battle_hud_panels");

  for (int32_t style = 0; style < 3; ++style) {
    const float top = 120 + static_cast<float>(style) * 100;
    Expect(560 + 395, top + 5, kFrameColour, "status frame");
    Expect(560 + 116 + 120, top + 30, kBarColour, "HP bar at 70 of 100");
    Expect(560 + 116 + 200, top + 30, kFrameColour, "past the HP");
    Expect(560 + 113 + 35 + 10, top + 72.49f + 10, kBombColour, "second bomb");
    Expect(560 + 113 + 70 + 10, top + 72.49f + 10, kFrameColour, "no third bomb");
  }
  Expect(560 + 116 + 10, 120 + 48 + 5, kSegmentColour, "the one skill segment");
  Expect(20, 136, kIconColour, "first status icon");
  Expect(20, 136 + 2 * 29, kIconColour, "third status icon");
  Expect(20, 136 + 3 * 29, kField, "below the icons");
  // The strip: black at alpha 0x80, half faded in.
  Expect(4, 576 - 26, 0xff606060, "notice strip");
  Expect(4, 576 - 60, kField, "above the strip");
  Expect(512 + 280, 64, kBackdropColour, "message backdrop");
  const float x0 = 1024 - 232, y0 = 576 - 28;
  Expect(x0 + 35 * 5, y0, kSelectionColour, "selection on the skill");
  Expect(x0 + 35 * 1, y0, kCoverColour, "cover on the disabled slot");
  Expect(x0 + 35 * 3 + 17, y0 + 20, kBarBackColour, "bar background");
  Expect(1024 - 44, 576 - 49 - 56, kLitColour, "lit item box");
}

TEST_P(HudPixels, ThePausePanelIsCentred) {
  orvane::battle::std_pause_panel_t pause(Layout());
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kField, 1.0f, 0);
  {
    const orvane::graphic::sprite_state_guard_t sprite;
    const orvane::battle::layer_states_t states;
    pause.draw(1.0f);
  }
  device_->EndScene();
  Keep("battle_hud_pause");
  Expect(512, 288, kPauseColour, "centre");
  Expect(512 - 158, 288 - 78, kPauseColour, "top left corner");
  Expect(512 + 158, 288 + 78, kPauseColour, "bottom right corner");
  Expect(512 - 163, 288, kField, "left of it");
  Expect(512, 288 + 83, kField, "below it");
}

TEST_P(HudPixels, AMissingRecordLeavesItsPictureEmpty) {
  images().erase(std::remove_if(images().begin(), images().end(),
                                [](const orvane::imageinf_t& r) { return r.image_id == 339; }),
                 images().end());
  orvane::battle::std_pause_panel_t pause(Layout());
  EXPECT_TRUE(pause.quad.empty());
  EXPECT_EQ(pause.position.x, 0.0f);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kField, 1.0f, 0);
  pause.draw(1.0f);
  device_->EndScene();
  pixels_ = ReadBackBuffer();
  Expect(512, 288, kField, "nothing drawn");
}

TEST_P(HudPixels, ATargetMarkerIsBrightOverTheGroundAndDimBehindANearerSurface) {
  // The cursor stands over the cell's centre.
  BattleUnitsServices().overlay_position = [](const orvane::battle::unit_t& unit, float) {
    return orvane::field::cell_centre(*unit.get_field()->grid(), unit.cell, 0.0f);
  };
  battle_test::WriteSideDocument(
      "marked", battle_test::Document({{"range", battle_test::Numbers({0, 0, 50, 50})}}));
  const auto field =
      std::make_shared<orvane::field::field_t>(nullptr, nullptr, 1, "marked", nullptr, false);
  const auto unit = ShownUnit(5, 5, 0, 0, 0, 0);
  unit->field = field;
  unit->cell = {12, 7};
  unit->set_footprint(&shape_of(kOneCell, true));
  orvane::battle::target_markers_t markers(Layout());
  markers.sync({unit});
  const D3DXVECTOR3 centre = orvane::field::cell_centre(*field->grid(), unit->cell, 0.0f);
  ASSERT_NEAR(centre.x, 32, 8) << "in sight";
  ASSERT_NEAR(centre.z, 20, 8);

  BeginGround(kField);
  // Nearer than the square over its right half.
  DrawRaisedGround(*device_, centre.x, centre.x + 5, centre.z - 5, centre.z + 5);
  markers.draw_ground(true);
  markers.draw_ground(false);
  markers.draw_cursors(*view_);
  device_->EndScene();
  Keep("battle_world_target_marker");

  // The marker picture (255, 64, 64): 0xC0 over the ground then 0x40 over that; 0x40 alone over
  // the nearer surface.
  const D3DXVECTOR3 lower(0, 0, 0.8f);  // the cursor covers the upper half
  ExpectUnder(centre + lower + D3DXVECTOR3(-0.8f, 0, 0), 0xffe74c4c, "bright and dim square");
  ExpectUnder(centre + lower + D3DXVECTOR3(0.8f, 0, 0), 0xffa07070, "dim square alone");
  ExpectUnder(centre + D3DXVECTOR3(-2.5f, 0, 0), kField, "left of the square");
  // Three units tall on the screen, above the cell's centre (up the screen is toward -z).
  ExpectUnder(centre - D3DXVECTOR3(0, 0, 1.5f), kMarkerColour, "the cursor above the unit");
}

TEST_P(HudPixels, GroundHighlightsDarkenTheGroundAndGlowRedFadingAtTheEnd) {
  const orvane::field::field_grid grid{20, 20, 2.5f, 2.5f, 0, 0};
  orvane::battle::ground_marks_t marks;
  marks.add(grid, &shape_of(kTwoCells, false), 0, {8, 2}, false, 3.0);
  marks.advance(2.5);  // half a second left
  marks.add(grid, &shape_of(kTwoCells, false), 0, {8, 10}, false, 3.0);

  BeginGround(kField);
  marks.draw();
  device_->EndScene();
  Keep("battle_world_ground_marks");

  // Grey 96 takes 96/255 of the ground away, then red at full alpha is added.
  ExpectUnder({21.25f, 0, 26.25f}, 0xffff5050, "a fresh mark");
  ExpectUnder({23.75f, 0, 26.25f}, 0xffff5050, "its second cell");
  // At half strength: grey 48 away, red at alpha 144 added.
  ExpectUnder({21.25f, 0, 6.25f}, 0xfff86868, "a mark in its last second");
  ExpectUnder({26.25f, 0, 26.25f}, kField, "beside the marks");
}

TEST_P(HudPixels, BombFlashesDarkenTheSceneThenAddTheirLight) {
  constexpr D3DCOLOR kReddish = 0xffc83c3c;
  orvane::battle::bomb_points_t flashes(static_cast<float>(scale_));
  flashes.add(1.0, {20, 0, 20}, 0);
  flashes.advance(0.5);  // half faded and grown
  flashes.add(1.0, {44, 0, 20}, 0);
  ASSERT_EQ(flashes.flashes.size(), 2u);

  BeginGround(kReddish);
  flashes.draw(*view_);
  device_->EndScene();
  Keep("battle_world_bomb_flashes");

  // Two white pictures: at full alpha the darkening clears the scene and the light makes it white;
  // at half alpha the dark channels come up to the light's level and the bright one stays.
  const D3DXVECTOR3 raised(0, 2, 0);
  ExpectUnder(D3DXVECTOR3(44, 0, 20) + raised, 0xffffffff, "a new flash");
  ExpectUnder(D3DXVECTOR3(20, 0, 20) + raised, 0xffc87f7f, "a flash half way");
  // Half extents 0.8 and 1.15 of 5 units along the screen diagonal: 1.41 and 2.03 units.
  ExpectUnder(D3DXVECTOR3(45.7f, 0, 20) + raised, kReddish, "beside the new flash");
  ExpectUnder(D3DXVECTOR3(21.7f, 0, 20) + raised, 0xffc87f7f, "as far beside the grown one");
}

INSTANTIATE_TEST_SUITE_P(Scales, HudPixels, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace hud_test
