// The sample room on the headless device, drawn through the field object's render stages: the
// floor, the chair model, the player sprite with its shadow, shadows of hidden objects and none for
// a radius of 0, the sprite's mirroring flipping as it turns past the back and the same figure from
// its sheet loaded at half size; the hall's camera held by each room's limits above the room's
// walls. The pictures are kept in artefacts/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "core/launch_settings.h"
#include "guild/event_object.h"
#include "guild/field_object.h"
#include "guild/guild_environment.h"
#include "guild/object_factory.h"
#include "guild/sprite_object.h"
#include "media/device/d3d_texture.h"
#include "media/mesh/d3d_object.h"
#include "scene/field/field_camera_records.h"
#include "scene/field/field_environment_apply.h"
#include "scene/field/field_map.h"
#include "tests/guild/guild_scene_fixture.h"

namespace {

using namespace pellix;

constexpr float kPixelsPi = std::numbers::pi_v<float>;

struct Colour {
  int r, g, b;
  int Brightness() const { return r + g + b; }
};

Colour Unpack(D3DCOLOR c) {
  return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
          static_cast<int>(c & 0xFF)};
}

class GuildScenePixelsTest : public guild_test::GuildScene {
 protected:
  void SetUp() override {
    GuildScene::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(LoadFieldEnvText("guild\\floor"));
    field_ = std::make_shared<CGldFieldObj>();
    ASSERT_TRUE(field_->Load("guild\\floor"));
    AppendObject(field_);
  }
  void TearDown() override {
    field_.reset();
    GuildScene::TearDown();
  }

  void DrawFrame() {
    for (const auto& object : pellix::ObjectList(GuildObjects())) object->Update(1.0 / 60);
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    field_->DrawField(nullptr);
    device_->EndScene();
    pixels_ = Pixels();
  }

  static POINT Screen(const D3DXVECTOR3& world) {
    float out[4];
    D3D_ProjectToScreen(&world.x, out);
    return POINT{static_cast<LONG>(out[0]), static_cast<LONG>(out[1])};
  }
  Colour At(int x, int y) const {
    return Unpack(pixels_.at(static_cast<size_t>(y) * guild_test::kWidth + x));
  }
  // The average over the 5 x 5 block around the point.
  Colour Around(const D3DXVECTOR3& world) const {
    const POINT p = Screen(world);
    Colour sum{0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const Colour c = At(p.x + dx, p.y + dy);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
      }
    }
    return {sum.r / 25, sum.g / 25, sum.b / 25};
  }

  // The mean column of the player's face pixels minus that of its body, over the whole picture.
  double FaceSide() const {
    double face = 0, body = 0;
    int faces = 0, bodies = 0;
    for (int y = 0; y < static_cast<int>(guild_test::kHeight); ++y) {
      for (int x = 0; x < static_cast<int>(guild_test::kWidth); ++x) {
        const Colour c = At(x, y);
        if (c.r > 180 && c.g > 150 && c.b < 120) face += x, ++faces;
        if (c.b > 150 && c.r < 120) body += x, ++bodies;
      }
    }
    EXPECT_GT(faces, 2);
    EXPECT_GT(bodies, 20);
    return faces > 0 && bodies > 0 ? face / faces - body / bodies : 0;
  }

  std::shared_ptr<CGldFieldObj> field_;
  std::vector<D3DCOLOR> pixels_;
};

TEST_F(GuildScenePixelsTest, TheRoomItsChairAndThePlayerWithItsShadow) {
  const auto chair = CreateObject(30);
  ASSERT_NE(chair, nullptr);
  chair->SetPos(-5, 0, 0);
  const auto player = CreateObject(10);
  ASSERT_NE(player, nullptr);
  player->SetPos(5, 0, 0);
  // A hidden marker still casts its shadow; one of radius 0 casts none.
  auto hidden = std::make_shared<CEventObj>();
  hidden->row.size = 2.5f;
  hidden->row.shadow_radius = 0.8f;
  hidden->SetPos(0, 0, -5);
  hidden->SetFlag(CObject::kShown, false);
  AppendObject(hidden);
  auto flat = std::make_shared<CEventObj>();
  flat->row.size = 2.5f;
  flat->SetPos(7.5f, 0, -5);
  AppendObject(flat);
  DrawFrame();
  SavePicture("guild_room.png");

  const Colour floor = Around({-6.25f, 0, 5});
  EXPECT_GT(floor.r, floor.b + 30) << "planks";
  const Colour cushion = Around({-5, 1.45f, -0.25f});
  EXPECT_GT(cushion.r, cushion.g + 40) << "the chair's cushion";
  const Colour body = Around({5, 2.25f, 0});
  EXPECT_GT(body.b, body.r + 60) << "the player";
  const Colour shadowed = Around({0, 0, -5});
  const Colour flatSpot = Around({7.5f, 0, -5});

  ASSERT_TRUE(RemoveObject(hidden.get()));
  ASSERT_TRUE(RemoveObject(flat.get()));
  DrawFrame();
  const Colour bare = Around({0, 0, -5});
  EXPECT_LT(shadowed.Brightness() * 10, bare.Brightness() * 7) << "the hidden marker's shadow";
  EXPECT_NEAR(flatSpot.Brightness(), Around({7.5f, 0, -5}).Brightness(), 6) << "no shadow at 0";
  const Colour underPlayer = Around({6.125f, 0, 0});
  const Colour besidePlayer = Around({8.25f, 0, 0});
  EXPECT_LT(underPlayer.Brightness(), besidePlayer.Brightness()) << "the player's shadow";
}

TEST_F(GuildScenePixelsTest, TurningPastTheBackFlipsTheSpritesMirroring) {
  const auto player = CreateObject(10);
  ASSERT_NE(player, nullptr);
  player->SetAngle(kPixelsPi / 2, 0, 0);
  GuildFieldEnvironment().camera.distance = 12;  // near enough to count the face's pixels
  DrawFrame();
  SavePicture("guild_player_left.png");
  const double left = FaceSide();
  player->SetAngle(3 * kPixelsPi / 2, 0, 0);
  DrawFrame();
  SavePicture("guild_player_right.png");
  const double right = FaceSide();
  EXPECT_LT(left * right, 0) << left << " then " << right;
}

// The player's body pixels: how many, and the box round them.
struct Figure {
  int pixels = 0;
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};

// With "CharReduce" at 1 the player's sheet loads at half size and the hall shows the same single
// figure, in the same place and of the same size, not small copies of it side by side.
TEST_F(GuildScenePixelsTest, ThePlayersSheetAtHalfSizeShowsTheSameFigure) {
  GuildFieldEnvironment().camera.distance = 12;
  Figure figures[2];
  for (const int reduce : {0, 1}) {
    LaunchSettings.CharReduce = reduce;
    const auto player = CreateObject(10);
    LaunchSettings.CharReduce = 0;
    ASSERT_NE(player, nullptr);
    const auto* sprite = dynamic_cast<CSpriteObj*>(player.get());
    ASSERT_NE(sprite, nullptr);
    const D3DTexture& sheet = *sprite->sprite()->resource->data.textures[0].texture;
    D3DSURFACE_DESC level{};
    sheet.texture->GetLevelDesc(0, &level);
    ASSERT_EQ(level.Width, sheet.sourceWidth >> reduce);
    DrawFrame();
    SavePicture(reduce == 0 ? "guild_player_full_size.png" : "guild_player_half_size.png");
    Figure& figure = figures[reduce];
    for (int y = 0; y < static_cast<int>(guild_test::kHeight); ++y) {
      for (int x = 0; x < static_cast<int>(guild_test::kWidth); ++x) {
        const Colour c = At(x, y);
        if (c.b <= 150 || c.r >= 120) continue;
        ++figure.pixels;
        figure.left = std::min(figure.left, x), figure.right = std::max(figure.right, x);
        figure.top = std::min(figure.top, y), figure.bottom = std::max(figure.bottom, y);
      }
    }
    ASSERT_TRUE(RemoveObject(player.get()));
  }
  ASSERT_GT(figures[0].pixels, 20);
  EXPECT_NEAR(figures[1].pixels, figures[0].pixels, figures[0].pixels / 5);
  EXPECT_NEAR(figures[1].left, figures[0].left, 1);
  EXPECT_NEAR(figures[1].right, figures[0].right, 1);
  EXPECT_NEAR(figures[1].top, figures[0].top, 1);
  EXPECT_NEAR(figures[1].bottom, figures[0].bottom, 1);
}

TEST_F(GuildScenePixelsTest, TheEnvironmentTextAndTheZoomCapture) {
  EXPECT_FLOAT_EQ(GuildFieldEnvironment().camera.distance, 60);  // from floor_env.txt
  EXPECT_FALSE(LoadFieldEnvText("guild\\no_such_room"));
  EXPECT_EQ(GuildFieldEnvironment().camera.distance, SFieldEnv().camera.distance);
  ASSERT_TRUE(LoadFieldEnvText("guild\\floor.x"));
  EXPECT_FLOAT_EQ(GuildFieldEnvironment().camera.distance, 60);

  field_->Update(1.0 / 60);
  EXPECT_EQ(field_->capture(), nullptr);  // no zoom, no copy
  field_->zoom[2].amount = 1;
  field_->zoom[2].factor = 1.5f;
  field_->Update(0.001);
  ASSERT_NE(field_->capture(), nullptr);
  EXPECT_FALSE(field_->captured());  // no sixtieth of a second crossed yet
  field_->Update(1.0 / 60);
  EXPECT_TRUE(field_->captured());
  DrawFrame();
  SavePicture("guild_room_zoomed.png");
}

// Zoomed in and turned down as far as a room's limits let the camera go, over the lowest look-at
// point they allow, its near plane stays above the tallest thing of the room's model (its walls).
TEST_F(GuildScenePixelsTest, TheLowestCameraTheLimitsAllowStaysAboveTheWalls) {
  for (const char* room : {"guild\\floor", "guild\\garden"}) {
    ASSERT_TRUE(LoadFieldEnvText(room)) << room;
    auto field = std::make_shared<CGldFieldObj>();
    ASSERT_TRUE(field->Load(room)) << room;
    const float tallest = field->map()->model->object->bounds->maximum.y;
    const SFieldEnv& environment = GuildFieldEnvironment();
    SFieldCamera lowest = environment.camera;
    lowest.y = -FLT_MAX;
    lowest.pitch = -kPixelsPi;
    lowest.distance = 0;
    ClampCameraToLimits(environment, lowest);
    // The near plane's lowest edge below the eye, the view looking down by the pitch.
    const float reach =
        environment.nearZ *
        (std::sin(lowest.pitch) + std::tan(environment.fov / 2) * std::cos(lowest.pitch));
    EXPECT_GT(CameraEyePosition(lowest).y - reach, tallest)
        << room << ": pitch " << lowest.pitch << ", distance " << lowest.distance;
    field->Release();
  }
}

}  // namespace
