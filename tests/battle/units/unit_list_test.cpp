// The unit list with skins: skins joining and leaving the battle's draw list, a unit removed during
// its own update, the walk markers of the developer display, and the ground shadows on the
// headless device: their quads, the runs of 16-bit indices, and the ground darkened by reverse
// subtraction or, on a device without blend operations, by a multiply drawn twice.
#include "battle/units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>

#include "battle/mode/battle_system.h"
#include "battle/units/install_battle_units.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "platform/d3d9/test_hooks.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "tests/battle/field_mode_fixture.h"

namespace {

using orvane::battle::unit_t;
using orvane::battle::units_t;

// Drives units_t directly, with simple units mostly on null skins, and reads the results from its
// state: the battle's draw list, the marker boxes, the shadow vertices and indices, and for the
// shadow's colour the pixels themselves. The fixture installs the unit services and resets the
// skin tables around a test. The shadow tests write the shadow picture first, choose whether the
// device claims blend operations, then open a scene with BeginGround, draw, and end the scene
// themselves. The grey here is 128 in its three colour channels, the starting value for the
// darkening sums.
constexpr D3DCOLOR kGround = 0xFF808080;

// A uniform picture of the grey `level`, opaque, as the shadow beside the program.
void WriteShadowPicture(uint8_t level) {
  std::vector<uint8_t> pixels(16 * 16 * 4, level);
  // The buffer was filled with the grey in its alpha bytes too; every fourth byte from index 3 is
  // set back to opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
  std::vector<uint8_t> file;
  // A fatal assertion here leaves this helper alone; the calling test runs on without the picture.
  ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, pixels.data(), 16, 16, 16 * 4, true, &file));
  const auto path = std::filesystem::path(
      platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\shadow.png")));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

class UnitListTest : public field_test::FieldModeFixture {
 protected:
  void SetUp() override {
    FieldModeFixture::SetUp();
    if (IsSkipped()) return;
    InstallBattleUnitServices();
    orvane::battle::reset_skin_tables();
    row_.race = 950;
    row_.scale = 1;
  }
  void TearDown() override {
    SetBlendOpCapForTest(true);
    orvane::battle::reset_skin_tables();
    FieldModeFixture::TearDown();
  }

  // A unit with a null skin at (x, 0, z) and a shadow of half size `size`.
  std::shared_ptr<unit_t> Unit(orvane::battle::system_t* battle, float x, float z, float size = 1) {
    auto unit = std::make_shared<unit_t>(battle, 2);
    unit->info = &row_;
    unit->body.skin = orvane::battle::make_null_skin(nullptr, &row_);
    unit->body.skin->position = {x, 0, z};
    unit->body.shadow_size = size;
    unit->body.shadow_alpha = 255;
    return unit;
  }

  // Looking straight down at the origin from 10 units up, ground cleared to grey.
  void BeginGround() {
    IDirect3DDevice9* device = D3DDevice();
    D3DXMATRIX view, projection, identity;
    // The view runs along -y, so `up` has to be another axis; with the usual +y the look-at matrix
    // would have no side direction.
    const D3DXVECTOR3 eye(0, 10, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // With 45 degrees seen from 10 units up, the ground shown is 2 x 10 x tan(22.5 degrees), about
    // 8.3 units high, so a shadow of half size 1.5 at the origin covers the centre and leaves the
    // corners bare. The cast keeps the aspect from being an integer division.
    D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 4, float(kWidth) / kHeight,
                               1, 100);
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGround, 1.0f, 0);
    device->BeginScene();
  }

  orvane::battle::unitinf_t row_{};
};

// Two lists share one battle and so one draw list. Asking the wrong list to remove b returns false
// and leaves b in its own list, yet takes its skin out of the drawables; that is why clearing the
// first list is enough to empty them.
TEST_F(UnitListTest, SkinsJoinAndLeaveTheBattlesDrawList) {
  orvane::battle::system_t battle("battle_test");
  units_t units(&battle), others(&battle);
  auto a = Unit(&battle, 0, 0);
  auto b = Unit(&battle, 0, 0);
  ASSERT_TRUE(units.add(a));
  ASSERT_TRUE(others.add(b));
  EXPECT_EQ(a->body.skin->list, &battle.drawables);
  EXPECT_EQ(battle.drawables.entries.size(), 2u);
  EXPECT_FALSE(units.remove_shared(b)) << "another list's unit";
  EXPECT_EQ(b->body.skin->list, nullptr) << "its skin leaves the draw list all the same";
  EXPECT_EQ(b->list, &others);
  units.clear();
  EXPECT_EQ(a->list, nullptr);
  EXPECT_TRUE(battle.drawables.entries.empty());
}

TEST_F(UnitListTest, AUnitRemovedDuringItsOwnUpdateIsUpdatedToTheEndOfTheLoop) {
  // Removes its own unit in the middle of the list's update and notes how long the list was at
  // that moment. `self` is a bare pointer, so `held` below keeps the units alive past their
  // removal.
  struct leaving_t : orvane::battle::manipulator_t {
    unit_t* self = nullptr;
    units_t* units = nullptr;
    std::vector<size_t>* seen = nullptr;
    void step(double, orvane::battle::change_t) override {}
    void update(double) override {
      seen->push_back(units->units().size());
      units->remove(self);
    }
  };
  units_t units(nullptr);
  std::vector<size_t> seen;
  std::vector<std::shared_ptr<unit_t>> held;
  for (int i = 0; i < 3; ++i) {
    auto unit = Unit(nullptr, 0, 0);
    auto controller = std::make_unique<leaving_t>();
    controller->self = unit.get();
    controller->units = &units;
    controller->seen = &seen;
    unit->controller = std::move(controller);
    units.add(unit);
    held.push_back(unit);
  }
  units.update(1.0 / 60);
  // Each unit's step, and the zero step its stopped skin asks for.
  EXPECT_EQ(seen, (std::vector<size_t>(6, 3))) << "every unit saw the live vector whole";
  EXPECT_TRUE(units.units().empty());
}

TEST_F(UnitListTest, WalkMarkersLiveWhileTheWalkDrawIsShown) {
  auto grid = std::make_shared<orvane::field::field_grid>();
  grid->cell_x = 2.5f;
  grid->cell_z = 2.0f;
  grid->origin_x = -10;
  grid->origin_z = 4;
  units_t units(nullptr, grid);
  orvane::system::debug_draw_registry_t registry;
  units.register_debug_draw(registry);
  EXPECT_EQ(units.update_marker(0, 3, 1, 0xFFFF0000), 0) << "hidden: no marker";
  registry.set_shown('w', true);
  const int32_t handle = units.update_marker(0, 3, 1, 0xFFFF0000);
  ASSERT_NE(handle, 0);
  const auto& box = units.markers().body->boxes.at(handle);
  // A marker is placed by its cell's index times the cell size plus the origin: 3 x 2.5 - 10 =
  // -2.5 and 1 x 2 + 4 = 6. Moving it to cell (4, 2) keeps the handle and gives 0 and 8.
  EXPECT_EQ(box.position, D3DXVECTOR3(-2.5f, 0, 6));
  EXPECT_EQ(box.width, 2.5f);
  EXPECT_EQ(units.update_marker(handle, 4, 2, 0), handle);
  EXPECT_EQ(units.markers().body->boxes.at(handle).position, D3DXVECTOR3(0, 0, 8));
  registry.set_shown('w', false);
  // Updating a marker while the display is hidden takes its box away and answers 0, the value for
  // no marker, so a caller storing the result holds no stale handle.
  EXPECT_EQ(units.update_marker(handle, 4, 2, 0), 0);
  EXPECT_TRUE(units.markers().body->boxes.empty());
  EXPECT_TRUE(units.markers().body->dirty);
}

TEST_F(UnitListTest, AUnitsTwoMarkersComeAndGoThroughItsList) {
  auto grid = std::make_shared<orvane::field::field_grid>();
  grid->cell_x = grid->cell_z = 1.0f;
  units_t units(nullptr, grid);
  orvane::system::debug_draw_registry_t registry;
  units.register_debug_draw(registry);
  registry.set_shown('w', true);
  const auto unit = Unit(nullptr, 0, 0);
  unit->set_marker(1, 3, 1, 0x800000FF);
  EXPECT_EQ(unit->markers[1], 0) << "a unit in no list has no markers";
  ASSERT_TRUE(units.add(unit));
  unit->set_marker(1, 3, 1, 0x800000FF);
  unit->set_marker(0, 5, 2, 0x80FFFF00);
  unit->set_marker(2, 5, 2, 0);
  ASSERT_NE(unit->markers[0], 0);
  ASSERT_NE(unit->markers[1], 0);
  EXPECT_EQ(units.markers().body->boxes.size(), 2u);
  unit->remove_markers();
  EXPECT_TRUE(units.markers().body->boxes.empty());
  EXPECT_EQ(unit->markers, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(UnitListTest, ShadowQuadsLieJustAboveTheGroundInRunsOf16BitIndices) {
  WriteShadowPicture(64);
  struct Case {
    bool blend_operations;
    size_t indices_per_quad;
  } cases[] = {{true, 6}, {false, 12}};
  for (const Case& c : cases) {
    SetBlendOpCapForTest(c.blend_operations);
    units_t units(nullptr);
    units.add(Unit(nullptr, 3, -2, 0.5f));
    units.add(Unit(nullptr, -1, 4, 2.0f));
    BeginGround();
    orvane::battle::draw_unit_shadows(units);
    D3DDevice()->EndScene();
    const auto& shadows = units.shadows();
    ASSERT_EQ(shadows.vertices.size(), 8u);
    EXPECT_EQ(shadows.indices.size(), 2 * c.indices_per_quad);
    // Centre (3, -2) with half size 0.5 spans x 2.5 to 3.5 and z -2.5 to -1.5, and the quad lies
    // 0.05 above the ground. The second quad starts at x = -1 - 2 = -3.
    const float expected[4][3] = {
        {2.5f, 0.05f, -2.5f}, {3.5f, 0.05f, -2.5f}, {2.5f, 0.05f, -1.5f}, {3.5f, 0.05f, -1.5f}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shadows.vertices[i].x, expected[i][0]);
      EXPECT_EQ(shadows.vertices[i].y, expected[i][1]);
      EXPECT_EQ(shadows.vertices[i].z, expected[i][2]);
    }
    EXPECT_EQ(shadows.vertices[4].x, -3.0f);
    // The second quad's first six indices make two triangles of its own vertices 4 to 7; without
    // blend operations they start at 12 instead of 6, since a quad then takes twice the indices.
    EXPECT_EQ(std::vector<uint16_t>(shadows.indices.begin() + c.indices_per_quad,
                                    shadows.indices.begin() + c.indices_per_quad + 6),
              (std::vector<uint16_t>{4, 6, 5, 5, 6, 7}));
    EXPECT_EQ(units.depth(), 0);
  }
  // Past 16,384 quads the numbering starts again with the next run.
  SetBlendOpCapForTest(true);
  units_t many(nullptr);
  for (int i = 0; i < 16385; ++i) many.add(std::make_shared<unit_t>(nullptr, 2));
  BeginGround();
  orvane::battle::draw_unit_shadows(many);
  D3DDevice()->EndScene();
  // 16,384 quads of four vertices use up the numbers 0 to 65,535 of a 16-bit index, so the next
  // quad has to start at 0 again.
  EXPECT_EQ(many.shadows().indices[16384 * 6 - 1], 65535);
  EXPECT_EQ(many.shadows().indices[16384 * 6], 0);
}

TEST_F(UnitListTest, ShadowsDarkenTheGroundBySubtractionOrATwiceDrawnMultiply) {
  WriteShadowPicture(64);
  struct Case {
    bool blend_operations;
    int ground;  // under the shadow: 128 - 64, or 128 x (64 / 255) twice
  } cases[] = {{true, 64}, {false, 8}};
  for (const Case& c : cases) {
    SetBlendOpCapForTest(c.blend_operations);
    units_t units(nullptr);
    units.add(Unit(nullptr, 0, 0, 1.5f));
    BeginGround();
    orvane::battle::draw_unit_shadows(units);
    D3DDevice()->EndScene();
    const auto pixels = Pixels();
    const D3DCOLOR under = At(pixels, kWidth / 2, kHeight / 2);
    // 128 x 64 / 255 is about 32, and the same once more about 8; the tolerance of 2 takes up the
    // rounding to whole channel values.
    EXPECT_NEAR(static_cast<int>(under & 0xFF), c.ground, 2) << c.blend_operations;
    EXPECT_EQ(under & 0xFF, (under >> 8) & 0xFF);
    EXPECT_EQ(At(pixels, 2, 2), kGround & 0xFFFFFF) << "the ground beside the shadow";
  }
}

}  // namespace
