// Sprites drawn on the headless device: alpha, additive and darkening parts over a grey background,
// mirrored, turned and under a blend override; billboards placed through the camera at their depth,
// flat and upright, and their screen rectangles; the same picture from textures loaded at half
// size. The pictures are kept in artefacts/.
#include "scenario/sprite_draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "scenario/sprite_player.h"
#include "tests/media/graphic/graphic_device_fixture.h"
#include "tests/scenario/sprite_test_files.h"

namespace {

// In this table texture modes 0 and 1 give way to the override, while 2, 3, 4 and 7 keep their
// own. The pair 3 under 5 shows that the larger number does not simply win.
TEST(SpriteBlend, TextureModesTwoAndThreeKeepTheirOwnUnderAnyOverride) {
  struct Case {
    int32_t texture, override, effective;
  };
  const Case cases[] = {{2, 0, 2}, {2, 4, 2}, {3, 2, 3}, {3, 5, 3},
                        {0, 4, 4}, {1, 2, 2}, {4, 5, 4}, {7, 5, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(EffectiveSpriteBlend(c.texture, c.override), c.effective)
        << c.texture << " under " << c.override;
}

// Each channel is 0x80, halfway up, so a part that brightens and one that darkens both show. The
// expected colours below are worked out from it.
constexpr D3DCOLOR kGrey = 0xFF808080;

// Each test writes its images, draws between BeginScene and EndScene, and compares single pixels
// of the returned picture. The sprite files name these images, so they must exist before a sprite
// is created.
class SpriteDraw : public graphic_test::GraphicDevice {
 protected:
  void SetUp() override {
    GraphicDevice::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function. Without this check the
    // code below would use a device that may not exist.
    if (IsSkipped() || HasFatalFailure()) return;
    sprite_test::UseProgramFolder();
    // Left half opaque red, right half half-transparent blue.
    WriteTexture("halves.png", [](uint32_t x) { return x < 4 ? 0xFFFF0000 : 0x800000FF; });
    // The additive part uses this dark grey because 0x80 + 0x40 = 0xC0 stays below the channel's
    // limit. White would clip and hide a wrong sum.
    WriteTexture("grey.png", [](uint32_t) { return 0xFF404040; });
    WriteTexture("green.png", [](uint32_t) { return 0xFF00FF00; });
    WriteTexture("white.png", [](uint32_t) { return 0xFFFFFFFF; });
  }
  void TearDown() override {
    // Sprites hold textures of the device, so they go first.
    sprite_test::DestroyAllSprites();
    GraphicDevice::TearDown();
  }

  // An 8 x 8 image in the sprites' folder, coloured by column.
  template <typename Colour>
  void WriteTexture(const char* name, Colour colour) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(
        device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (uint32_t y = 0; y < 8; ++y) {
      // Pitch is the length of a row in bytes and may exceed 8 x 4, so the row's address is worked
      // out in bytes before the cast.
      auto* row =
          reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (uint32_t x = 0; x < 8; ++x) row[x] = colour(x);
    }
    texture->UnlockRect(0);
    IDirect3DSurface9* surface = nullptr;
    // GetSurfaceLevel adds a reference to the surface, which is released below together with the
    // texture.
    texture->GetSurfaceLevel(0, &surface);
    const std::string path = std::string("sprite\\") + name;
    EXPECT_EQ(D3DXSaveSurfaceToFileA(BuildPath(PathKey::kProgramFile, path.c_str()), D3DXIFF_PNG,
                                     surface, nullptr, nullptr),
              D3D_OK);
    surface->Release();
    texture->Release();
  }

  // Clears colour and depth and sets ordinary alpha blending. It leaves the depth test's states
  // alone, so a test that wants them sets them itself, and they last into its next scene.
  void BeginScene() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }

  // Ends the scene, keeps the picture in artefacts/ and returns its pixels (RGB only).
  std::vector<D3DCOLOR> EndScene(const char* picture) {
    device_->EndScene();
    // The pixels are read after the scene has ended, when the drawing is complete. The saved file
    // is only for looking at and its result is not checked.
    std::vector<D3DCOLOR> pixels = ReadBackBuffer();
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    D3DXSaveSurfaceToFileA(platform::ToGamePath((folder / picture).string()).c_str(), D3DXIFF_PNG,
                           back, nullptr, nullptr);
    back->Release();
    // The alpha byte of the back buffer is dropped, so probes can be written as plain RGB.
    for (D3DCOLOR& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }

  struct Probe {
    int x, y;
    D3DCOLOR rgb;
    const char* what;
  };
  // Pixels lie row by row, so a probe is found at y * width_ + x. Each channel may be off by 3,
  // which absorbs rounding in the blending: half-transparent blue over grey gives about 0xC0 in
  // blue where 0xBF is expected.
  void ExpectPixels(const std::vector<D3DCOLOR>& pixels, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
      const D3DCOLOR got = pixels[p.y * width_ + p.x];
      for (int shift : {16, 8, 0}) {
        EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(p.rgb >> shift & 0xFF),
                    3)
            << p.what << " at (" << p.x << ", " << p.y << "): " << std::hex << got;
      }
    }
  }
};

// One sprite is drawn four times into one picture, in rows starting at y 2, 14, 26 and 38, so each
// draw meets untouched background. Its fields are changed between the draws, and each change is
// undone before the next.
TEST_F(SpriteDraw, PartsBlendByTheirTexturesModeMirroredTurnedAndOverridden) {
  ISprite* sprite = sprite_test::Playing("blends", "SHOW", kSpritePlaying);
  ASSERT_NE(sprite, nullptr);
  BeginScene();
  sprite->x = 2, sprite->y = 2;
  DrawSprite(sprite, true);
  EXPECT_EQ(sprite->bounds.left, 2);
  EXPECT_EQ(sprite->bounds.top, 2);
  // The parts together span 28 pixels, from 2 to 30, and are 8 high.
  EXPECT_EQ(sprite->bounds.right, 30);
  EXPECT_EQ(sprite->bounds.bottom, 10);
  // Mirrored about its position: the parts run leftwards, each image reversed.
  sprite->flags |= kSpriteMirrorX;
  sprite->x = 62, sprite->y = 14;
  DrawSprite(sprite, true);
  // The position is now the right edge: 62 - 28 = 34.
  EXPECT_EQ(sprite->bounds.left, 34);
  EXPECT_EQ(sprite->bounds.right, 62);
  // A quarter turn clockwise on the screen: the right half goes down.
  sprite->flags &= ~kSpriteMirrorX;
  // The probes for this row find the additive part still at column 16, so each part turns in place
  // and does not swing around the sprite's position.
  sprite->angle = std::numbers::pi_v<float> / 2;
  sprite->x = 2, sprite->y = 26;
  DrawSprite(sprite, true);
  // Under override 4 the alpha part multiplies the background by its inverse; 2 and 3 stay.
  sprite->angle = 0;
  // Column 6 lies in the half-transparent half, with alpha 128 of 255. The background keeps the
  // rest, 0x80 x 127 / 255, which is about 0x40 in each channel, and no blue is added.
  sprite->blendOverride = 4;
  sprite->x = 2, sprite->y = 38;
  DrawSprite(sprite, true);
  const auto pixels = EndScene("sprite_blends.png");

  // Additive parts give 0x80 + 0x40 = 0xC0. Darkening multiplies the background by the inverse of
  // the texture's colour, so green removes the green channel and leaves 0x800080.
  ExpectPixels(pixels, {
                           {4, 6, 0xFF0000, "opaque half"},
                           {8, 6, 0x4040BF, "blue at half alpha over grey"},
                           {11, 6, 0x808080, "gap between parts"},
                           {16, 6, 0xC0C0C0, "additive"},
                           {26, 6, 0x800080, "darkened by green"},
                           {60, 18, 0xFF0000, "mirrored opaque half"},
                           {56, 18, 0x4040BF, "mirrored blue half"},
                           {48, 18, 0xC0C0C0, "mirrored additive"},
                           {38, 18, 0x800080, "mirrored darkening"},
                           {6, 28, 0xFF0000, "turned: red on top"},
                           {6, 32, 0x4040BF, "turned: blue below"},
                           {16, 30, 0xC0C0C0, "turned additive"},
                           {6, 42, 0x404040, "override 4: grey times its inverse"},
                           {16, 42, 0xC0C0C0, "additive kept"},
                           {26, 42, 0x800080, "darkening kept"},
                       });
}

// The first case meets all three conditions, and each other case breaks exactly one, so a
// condition that is ignored shows as a white pixel over the grey.
TEST_F(SpriteDraw, AutoDrawPassTakesFlaggedAttachedSpritesNotYetDrawn) {
  struct Case {
    uint32_t flags;
    int32_t detached, drawn;
    D3DCOLOR rgb;
  };
  const Case cases[] = {{kSpriteAutoDraw, 0, 0, 0xFFFFFF},
                        {kSpriteAutoDraw, 1, 0, 0x808080},
                        {0, 0, 0, 0x808080},
                        {kSpriteAutoDraw, 0, 1, 0x808080}};
  std::vector<Probe> probes;
  float x = 0;
  for (const Case& c : cases) {
    ISprite* sprite = sprite_test::Playing("cover", "SHOW", kSpritePlaying | c.flags);
    ASSERT_NE(sprite, nullptr);
    // The sprites stand 16 pixels apart, twice their width, and each is probed 4 pixels in from
    // its corner.
    sprite->x = x;
    sprite->detached = c.detached;
    sprite->drawn = c.drawn;
    probes.push_back({static_cast<int>(x) + 4, 4, c.rgb, "auto-drawn sprite"});
    x += 16;
  }
  BeginScene();
  DrawAutoSprites();
  ExpectPixels(EndScene("sprite_auto_draw.png"), probes);
  // The pass marks what it draws, which keeps a sprite from being drawn again. The detached sprite
  // is passed over and stays unmarked.
  EXPECT_EQ(SpriteInstances()[0]->drawn, 1);
  EXPECT_EQ(SpriteInstances()[1]->drawn, 0);
}

// Adds a camera to the drawing fixture, so that world units turn into known pixel counts and
// depths.
class SpriteBillboard : public SpriteDraw {
 protected:
  void SetUp() override {
    SpriteDraw::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Looking along +z from 20 units away: the world origin lands on the screen's centre.
    D3D_SetViewport(D3DVIEWPORT9{0, 0, width_, height_, 0.0f, 1.0f});
    D3D_SetView(D3DXVECTOR3(0, 0, -20), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    // The view angle is 45 degrees from top to bottom. On 48 rows this gives 24 / tan(22.5
    // degrees) = 57.94 pixels for one world unit at distance 1, and a twentieth of that at the
    // origin.
    D3D_SetProjection(std::numbers::pi_v<float> / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    D3D_UpdateScreenMatrix();
  }

  ISprite* Billboard(const char* animation) {
    ISprite* sprite = sprite_test::Playing("billboard", animation, kSpritePlaying);
    // A sprite that could not be created is handed back as null, for the caller's assertion to
    // report.
    if (sprite != nullptr) sprite->pixelsPerWorldUnit = 1.0f;  // 8 texels, 8 world units
    return sprite;
  }
};

// 8 world units at distance 20: 8 x 57.94 / 20 pixels.
constexpr float kBillboardSize = 23.18f;

TEST_F(SpriteBillboard, ScreenRectanglesOfAPassAroundTheProjectedAnchor) {
  ISprite* sprite = Billboard("STAND");
  ASSERT_NE(sprite, nullptr);
  std::vector<SpriteScreenRect> rects;
  // The second argument picks the parts of one drawing pass. STAND has one part in pass 5.
  const float depth = GetSpriteScreenRects(sprite, 5, &rects);
  ASSERT_EQ(rects.size(), 1u);
  // Half of 23.18 is 11.59, so the rectangle runs from 20.41 to 43.59 across, and from 0.82 to 24
  // down.
  EXPECT_NEAR(rects[0].left, 32 - kBillboardSize / 2, 0.05f);
  EXPECT_NEAR(rects[0].right, 32 + kBillboardSize / 2, 0.05f);
  EXPECT_NEAR(rects[0].top, 24 - kBillboardSize, 0.05f);  // standing on its anchor
  EXPECT_NEAR(rects[0].bottom, 24, 0.05f);
  // This is the perspective depth far / (far - near) x (1 - near / distance) for near 1, far 100
  // and distance 20, about 0.9596.
  EXPECT_NEAR(depth, 100.0f / 99.0f * (1 - 1 / 20.0f), 1e-4f);

  rects.clear();
  // A pass without parts adds no rectangle and returns depth 0.
  EXPECT_EQ(GetSpriteScreenRects(sprite, 2, &rects), 0.0f);  // no additive part
  EXPECT_TRUE(rects.empty());
}

// Two white bands are drawn after the billboard, one behind it and one before it. Since they come
// later, only the depth test can keep the far one from covering the billboard.
TEST_F(SpriteBillboard, FlatBillboardDrawnAtItsDepthAndUprightOneStandingOnTheGround) {
  ISprite* sprite = Billboard("STAND");
  ISprite* cover = sprite_test::Playing("cover", "SHOW", kSpritePlaying);
  ASSERT_TRUE(sprite != nullptr && cover != nullptr);
  cover->scaleX = 8, cover->scaleY = 0.5f;  // a band of 64 x 4 pixels
  BeginScene();
  device_->SetRenderState(D3DRS_ZENABLE, TRUE);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  // Pulled to distance 19, the billboard gets depth 100 / 99 x (1 - 1 / 19), about 0.957, and
  // writes it for the bands to be tested against.
  DrawSprite3D(sprite, 5);
  // The billboard lies between the depths 0.95 and 0.965 (pulled one unit toward the camera).
  const float quadDepth = QuadDepth;
  QuadDepth = 0.965f;
  cover->y = 4;
  DrawSprite(cover, true);
  QuadDepth = 0.95f;
  cover->y = 16;
  DrawSprite(cover, true);
  QuadDepth = quadDepth;
  auto pixels = EndScene("sprite_billboard_flat.png");
  // The far band covers rows 4 to 8 and the near one rows 16 to 20. Row 2 is free of both and
  // shows the billboard's blue half.
  ExpectPixels(pixels, {
                           {26, 6, 0xFF0000, "billboard before the far band"},
                           {38, 2, 0x4040BF, "billboard's blue half"},
                           {10, 6, 0xFFFFFF, "far band beside the billboard"},
                           {26, 18, 0xFFFFFF, "near band over the billboard"},
                           {26, 30, 0x808080, "below the anchor"},
                           {16, 12, 0x808080, "left of the billboard"},
                       });

  // The same sprite changes to another animation with the upright flag. Column 26 is left of the
  // middle, so both halves of the part are probed in red.
  ASSERT_TRUE(PlayAnimation(sprite, "LOW", kSpritePlaying | kSpriteUpright, 0));
  BeginScene();
  DrawSprite3D(sprite, 5);
  pixels = EndScene("sprite_billboard_upright.png");
  ExpectPixels(pixels, {
                           {26, 14, 0xFF0000, "upper half"},
                           {26, 33, 0xFF0000, "lower half laid on the ground"},
                           {26, 10, 0x808080, "above the part"},
                           {26, 38, 0x808080, "below the part"},
                       });
}

// Textures loaded at half size hold the same pictures in fewer texels: the billboard, the flat
// parts and the turned ones come out as they do at full size, one figure each, not repeated.
TEST_F(SpriteBillboard, TexturesLoadedAtHalfSizeDrawTheSamePicture) {
  std::vector<D3DCOLOR> pictures[2];
  // The reduction also picks the slot: 1 fills pictures[0] and 2 fills pictures[1].
  for (const uint32_t reduction : {1u, 2u}) {
    TextureReduction = reduction;
    ISprite* billboard = Billboard("STAND");
    ISprite* flat = sprite_test::Playing("blends", "SHOW", kSpritePlaying);
    ISprite* turned = sprite_test::Playing("blends", "SHOW", kSpritePlaying);
    // The reduction matters while the sprites load. It returns to 1 before the assertions, since a
    // failed one leaves the test and would hand the global on changed.
    TextureReduction = 1;
    ASSERT_TRUE(billboard != nullptr && flat != nullptr && turned != nullptr);
    D3DSURFACE_DESC level{};
    billboard->resource->data.textures[0].texture->texture->GetLevelDesc(0, &level);
    // The width must be 8 at full size and 4 at half size. Without this check, a reduction that
    // did nothing would make the comparison pass trivially.
    ASSERT_EQ(level.Width, 8 / reduction);
    BeginScene();
    DrawSprite3D(billboard, 5);
    flat->x = 2, flat->y = 36;
    DrawSprite(flat, true);
    // Both flat sprites start at row 36, below the billboard's anchor at row 24, and at columns 2
    // and 34, so the three figures do not overlap.
    turned->angle = std::numbers::pi_v<float> / 2;
    turned->x = 34, turned->y = 36;
    DrawSprite(turned, true);
    pictures[reduction - 1] =
        EndScene(reduction == 1 ? "sprite_full_size.png" : "sprite_half_size.png");
    // This round's sprites go before the next round loads its own under the other reduction.
    sprite_test::DestroyAllSprites();
  }
  int differing = 0;
  for (size_t i = 0; i < pictures[0].size(); ++i) {
    for (int shift : {16, 8, 0}) {
      const int full = static_cast<int>(pictures[0][i] >> shift & 0xFF);
      const int half = static_cast<int>(pictures[1][i] >> shift & 0xFF);
      // Filtering fewer texels shifts colours slightly, so a channel may differ by up to 8. The
      // break counts a pixel once, however many of its channels differ.
      if (std::abs(full - half) > 8) {
        ++differing;
        break;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "of " << pictures[0].size() << " pixels";
  // The billboard's red half and blue half, each once across the figure.
  ExpectPixels(pictures[1], {{24, 12, 0xFF0000, "left quarter red"},
                             {30, 12, 0xFF0000, "left of the middle red"},
                             {34, 12, 0x4040BF, "right of the middle blue"},
                             {40, 12, 0x4040BF, "right quarter blue"}});
}

}  // namespace
