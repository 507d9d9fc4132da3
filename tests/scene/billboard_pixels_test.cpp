// Billboards drawn on the headless device by their layer's manager: textured and untextured, pivot
// and rotation, premultiplied layer 4 over the scene, fog against the fixed-function fog of a world
// quad, and world quads lying on the ground or standing toward the camera. Pictures are kept in
// artefacts/ as billboard_*.png.
#include <gtest/gtest.h>

#include <bit>
#include <numbers>
#include <vector>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "scene/effects/billboard.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

// Renders billboards and world quads on a headless device and compares single pixels of the back
// buffer with expected colours. Each test clears the target, adds its quads, draws their layer
// with a step of 0 and then reads the pixels at projected world points. Placement, blending and
// fog are therefore checked in the finished picture. The camera has to stay put between drawing
// and reading, because the sample points are projected with the current one.
constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 180;
constexpr int32_t kPlainLayer = 6;  // drawn in the states the caller set

int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Alpha is not compared, and each colour channel must be within the tolerance on its own.
bool Near(D3DCOLOR a, D3DCOLOR b, int tolerance) {
  for (const int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

class BillboardPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
    D3DVIEWPORT9 viewport{0, 0, kWidth, kHeight, 0, 1};
    D3D_SetViewport(viewport);
    PlaceCamera(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0));
    // The plain layer draws in these states: without lighting the vertex colours arrive unchanged,
    // and without culling the winding of a quad does not matter.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  // Googletest also runs this after a skipped SetUp. The effects go first because their billboards
  // hold textures made by the device.
  void TearDown() override {
    ClearAllEffects();
    D3D_DestroyApplication();
  }

  static void PlaceCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    D3D_SetView(eye, at, D3DXVECTOR3{0, 1, 0});
    // A quarter-turn field of view shows 10 units above and below the centre at distance 10, so
    // there one unit covers 9 of the 180 pixel rows.
    D3D_SetProjection(std::numbers::pi_v<float> / 2, float(kWidth) / kHeight, 1, 1000);
    D3D_UpdateScreenMatrix();
  }

  // A square image of one colour, as a texture record.
  static D3DTexture* SolidTexture(uint32_t argb) {
    // The low byte of an ARGB value is blue, so taking the bytes from the lowest upward gives BGRA
    // order.
    const uint8_t bgra[4] = {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16),
                             uint8_t(argb >> 24)};
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) pixels.insert(pixels.end(), bgra, bgra + 4);
    std::vector<uint8_t> file;
    EXPECT_TRUE(EncodeImageFile(D3DXIFF_PNG, pixels.data(), 16, 16, 64, true, &file));
    D3DTexture* texture = nullptr;
    EXPECT_EQ(D3D_LoadTextureFromMemory(file.data(), uint32_t(file.size()), &texture), D3D_OK);
    return texture;
  }

  static BillboardSpawn Spawn(float x, float y, float z, float half, uint32_t color) {
    BillboardSpawn s;
    s.position[0] = x, s.position[1] = y, s.position[2] = z;
    s.halfSize[0] = s.halfSize[1] = half;
    s.color = color;
    return s;
  }

  template <typename Billboard = CBillboard>
  static Billboard* Add(const BillboardSpawn& s, int32_t layer = kPlainLayer,
                        D3DTexture* texture = nullptr) {
    // The concrete type is returned so that a caller can set fields of a derived quad. The
    // lifetime of 10 never runs out, since the drawing helper steps by 0.
    auto* b = new Billboard(s, 10.0, layer);
    CVertexMgr::AddBillboard(b);
    b->texture = texture;  // the billboard takes the caller's count
    return b;
  }

  void Clear(D3DCOLOR colour) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
  }
  void DrawLayer(int32_t layer = kPlainLayer) {
    UpdateEffects(0);
    DrawEffects(layer, 0xFFFFFFFF);
  }

  // The screen pixel of a world point with the current camera.
  POINT ScreenOf(float x, float y, float z) {
    // A draw pass clears the captured view, so it is taken again before projecting.
    CaptureEffectView();
    ProjectedPoint p{};
    EXPECT_TRUE(ProjectEffectPoint(D3DXVECTOR3(x, y, z), &p));
    return {LONG(p.x), LONG(p.y)};
  }

  D3DCOLOR Pixel(LONG x, LONG y) {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device_, back);
    // GetBackBuffer added a reference, which has to be given back on each read.
    back->Release();
    return pixels.at(size_t(y) * kWidth + size_t(x)) | 0xFF000000;
  }
  D3DCOLOR Pixel(POINT p) { return Pixel(p.x, p.y); }

  void Save(const char* name) {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(BillboardPixels, TexturedAndUntexturedBillboardsShowTheirColours) {
  Clear(0xFF000000);
  Add(Spawn(-3, 0, 0, 1.5f, 0xFFFFFFFF), kPlainLayer, SolidTexture(0xFFE02020));
  Add(Spawn(3, 0, 0, 1.5f, 0xFF20E020));
  DrawLayer();
  Save("billboard_textured.png");
  EXPECT_TRUE(Near(Pixel(ScreenOf(-3, 0, 0)), 0xFFE02020, 3));
  EXPECT_TRUE(Near(Pixel(ScreenOf(3, 0, 0)), 0xFF20E020, 3));
  EXPECT_TRUE(Near(Pixel(ScreenOf(0, 0, 0)), 0xFF000000, 0)) << "nothing between them";
}

TEST_F(BillboardPixels, PivotAndRotationMoveTheQuadAroundItsPosition) {
  Clear(0xFF000000);
  BillboardSpawn corner = Spawn(-4, 0, 0, 1, 0xFFFFFFFF);
  corner.pivot[0] = -1, corner.pivot[1] = 1;  // the position is the bottom-left corner
  Add(corner);
  BillboardSpawn wide = Spawn(4, 0, 0, 1, 0xFF40A0FF);
  wide.halfSize[0] = 3, wide.halfSize[1] = 0.5f;
  wide.angle = std::numbers::pi_v<float> / 2;  // a wide bar turned upright
  Add(wide);
  DrawLayer();
  Save("billboard_pivot_rotation.png");
  EXPECT_TRUE(Near(Pixel(ScreenOf(-3, 1, 0)), 0xFFFFFFFF, 2)) << "above right of the position";
  // With a centred pivot the quad would span -5 to -3 across and reach down to -1. With the
  // position at its corner it spans -4 to -2 and 0 to 2.
  EXPECT_TRUE(Near(Pixel(ScreenOf(-5, -1, 0)), 0xFF000000, 0)) << "below left stays empty";
  // The half sizes 3 and 0.5 change places in the turn, so 2.5 above the centre is now inside and
  // 2.5 beside it is outside.
  EXPECT_TRUE(Near(Pixel(ScreenOf(4, 2.5f, 0)), 0xFF40A0FF, 2)) << "upright after the turn";
  EXPECT_TRUE(Near(Pixel(ScreenOf(6.5f, 0, 0)), 0xFF000000, 0)) << "no longer wide";
}

TEST_F(BillboardPixels, LayerFourBlendsPremultipliedOverTheScene) {
  Clear(0xFF646464);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // The layer has already multiplied the colour by its alpha, so the source factor is one; a
  // source-alpha factor would apply the alpha twice.
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Add(Spawn(0, 0, 0, 2, 0x80FF8000), 4);
  DrawLayer(4);
  Save("billboard_layer4.png");
  // (128, 64, 0) premultiplied, plus the scene's 100 at 127/255.
  EXPECT_TRUE(Near(Pixel(ScreenOf(0, 0, 0)), 0xFFB27232, 2));
}

TEST_F(BillboardPixels, BillboardFogMatchesTheFixedFunctionFogOfAWorldQuadAtItsDepth) {
  Clear(0xFF000000);
  const float start = 5, end = 25;
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  // Render states are 32-bit integers, so the bits of the float are passed unchanged.
  device_->SetRenderState(D3DRS_FOGSTART, std::bit_cast<uint32_t>(start));
  device_->SetRenderState(D3DRS_FOGEND, std::bit_cast<uint32_t>(end));
  device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF3050A0);
  // The world quad left of the centre and the billboard right of it, both at depth 15.
  struct WorldPoint {
    float x, y, z;
    uint32_t diffuse;
  };
  const WorldPoint quad[4] = {{-2, 1, 5, 0xFFFFFFFF},
                              {0, 1, 5, 0xFFFFFFFF},
                              {-2, -1, 5, 0xFFFFFFFF},
                              {0, -1, 5, 0xFFFFFFFF}};
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTexture(0, nullptr);
  device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WorldPoint));
  BillboardSpawn right = Spawn(0, 0, 5, 1, 0xFFFFFFFF);
  // Puts the left edge on x = 0, where the world quad ends, so the two meet at the centre.
  right.pivot[0] = -1;
  Add(right);
  DrawLayer();
  Save("billboard_fog.png");
  const POINT centre = ScreenOf(0, 0, 5);
  // At depth 15 one unit is 6 pixels, so both samples lie half a unit from the shared edge.
  const D3DCOLOR world = Pixel(centre.x - 3, centre.y);
  const D3DCOLOR billboard = Pixel(centre.x + 3, centre.y);
  EXPECT_TRUE(Near(world, billboard, 2)) << std::hex << world << " against " << billboard;
  // At depth 15 linear fog leaves (25 - 15) / (25 - 5), one half, of the white: red is (255 + 48)
  // / 2, about 152 or 0x98.
  EXPECT_TRUE(Near(billboard, 0xFF98A8D0, 3)) << "half fogged: " << std::hex << billboard;
}

TEST_F(BillboardPixels, WorldQuadsLieOnTheGroundOrStandTowardTheCamera) {
  // The eye is raised because a quad flat on the ground would be seen edge-on from y = 0.
  PlaceCamera(D3DXVECTOR3(0, 6, -10), D3DXVECTOR3(0, 0, 0));
  Clear(0xFF000000);
  Add<CPrimitive>(Spawn(-3, 0, 0, 1.5f, 0xFFFFC040));
  Add<CPrimitive>(Spawn(3, 0, 0, 1.5f, 0xFF40C0FF))->faceCamera = 1;
  DrawLayer();
  Save("billboard_primitives.png");
  EXPECT_TRUE(Near(Pixel(ScreenOf(-3, 0, 1.2f)), 0xFFFFC040, 2)) << "flat, reaching back";
  // The line of sight through this point meets the ground at about z = 2.5, behind the flat quad's
  // far edge at 1.5, so the background shows there.
  EXPECT_TRUE(Near(Pixel(ScreenOf(-3, 1.2f, 0)), 0xFF000000, 0)) << "nothing above the ground";
  EXPECT_TRUE(Near(Pixel(ScreenOf(3, 1.2f, 0)), 0xFF40C0FF, 2)) << "upright";
}

}  // namespace
