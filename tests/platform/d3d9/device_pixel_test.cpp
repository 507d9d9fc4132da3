// Small scenes drawn headless on the GL device and read back from the back buffer: fills, texel-exact
// quads, blending, alpha test, a lit and fogged triangle, render targets, reset during a loss and
// batching.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3d9/test_hooks.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

// Drives the device through the Direct3D 9 interface and judges it by the pixels that come back.
// The fixture gives each test a new device with a 64 x 48 back buffer, so render states begin at
// their defaults. A test usually clears, sets states, draws through Quad or a vertex array of its
// own, then reads the target and checks rectangles with AreaIs. The batching tests also cast to
// GlDevice: they flush, note the GL draw count and compare later counts with it. Draws may wait in
// a batch until something such as a read-back sends them.
constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

// The field order and sizes have to match FVF 0x144 because sizeof is passed as the stride: 16
// bytes of position, 4 of colour and 8 of texture coordinates make 28.
struct ScreenVertex {  // FVF 0x144
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};

// The same leading layout without texture coordinates, 20 bytes in all; sizeof is the stride here
// too.
struct ColourVertex {  // FVF 0x44
  float x, y, z, rhw;
  D3DCOLOR diffuse;
};

// Owns one reference to the Direct3D object and one to the device. Both are made in SetUp and
// released in TearDown, so tests release just what they create or fetch themselves.
class DevicePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level is set through a free function, outside any device, so it is put back to normal
    // before creation as well as in TearDown.
    SetDeviceCooperativeLevelForTest(D3D_OK);
    direct3d_ = CreateGlDirect3D();
    D3DPRESENT_PARAMETERS parameters = headless_device::PresentParameters(kWidth, kHeight);
    // Copied before CreateDevice receives a writable pointer to the local structure, so the reset
    // test starts from the values first asked for.
    parameters_ = parameters;
    const HRESULT hr =
        direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x46, &parameters, &device_);
    // The skip leaves SetUp at once with device_ still null. GoogleTest runs TearDown even then,
    // which is why the release there checks the pointer.
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
  }
  void TearDown() override {
    SetDeviceCooperativeLevelForTest(D3D_OK);
    if (device_ != nullptr) device_->Release();
    direct3d_->Release();
  }

  std::vector<D3DCOLOR> Read(IDirect3DSurface9* surface) {
    return headless_device::ReadPixels(device_, surface);
  }
  std::vector<D3DCOLOR> ReadBackBuffer() { return headless_device::ReadBackBuffer(device_); }
  // Pixels are stored row by row without padding, so the width must be that of the surface that
  // was read; the default fits the back buffer.
  static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, uint32_t x, uint32_t y,
                     uint32_t width = kWidth) {
    return pixels[y * width + x];
  }
  // Every pixel of the rectangle within the tolerance of the colour (alpha ignored when opaqueOnly).
  static ::testing::AssertionResult AreaIs(const std::vector<D3DCOLOR>& pixels, int left, int top,
                                           int right, int bottom, D3DCOLOR expected,
                                           int tolerance = 2, uint32_t width = kWidth) {
    // Right and bottom are exclusive, and an empty rectangle succeeds. Coordinates are not checked
    // against the vector, so callers must stay inside the surface and pass its width when it is
    // not the back buffer.
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const D3DCOLOR got = pixels[y * width + x];
        // Shifts 0, 8 and 16 compare blue, green and red; the alpha byte at shift 24 is left out.
        for (int shift = 0; shift < 24; shift += 8) {
          const int a = static_cast<int>((got >> shift) & 0xFF);
          const int b = static_cast<int>((expected >> shift) & 0xFF);
          if (std::abs(a - b) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel " << x << "," << y << " is " << std::hex << got << " not " << expected;
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Draws a strip in the order top left, top right, bottom left, bottom right, which is clockwise
  // and survives the default culling. Callers subtract 0.5 from the corners because Direct3D 9
  // puts pixel centres at whole coordinates. The texture and states are whatever the test has set;
  // only the vertex format is set here.
  void Quad(float left, float top, float right, float bottom, D3DCOLOR colour, float u1 = 1.0f,
            float v1 = 1.0f) {
    const ScreenVertex quad[4] = {{left, top, 0, 1, colour, 0, 0},
                                  {right, top, 0, 1, colour, u1, 0},
                                  {left, bottom, 0, 1, colour, 0, v1},
                                  {right, bottom, 0, 1, colour, u1, v1}};
    device_->SetFVF(0x144);
    // A failed ASSERT returns from this helper but not from the test that called it, so the test
    // goes on to its pixel checks.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
  }
  // Hands the caller one reference to release. The vector must hold width x height texels. EXPECT
  // is used because ASSERT cannot be placed in a function that returns a value.
  IDirect3DTexture9* Texture(uint32_t width, uint32_t height, const std::vector<D3DCOLOR>& texels,
                             D3DPOOL pool = D3DPOOL_MANAGED) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, pool, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < height; ++y) {
      // Copied row by row because the pitch of a locked level may be larger than width x 4.
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * width],
                  width * 4);
    }
    texture->UnlockRect(0);
    return texture;
  }

  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  D3DPRESENT_PARAMETERS parameters_{};
};

TEST_F(DevicePixels, ClearColorFillAndAnUntexturedQuadWithoutOffset) {
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0),
            D3D_OK);
  auto pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 0, 0, kWidth, kHeight, 0xFF336699));

  IDirect3DSurface9* back = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  const RECT area = {8, 4, 24, 20};
  ASSERT_EQ(device_->ColorFill(back, &area, 0xFF00FF00), D3D_OK);
  // Reaches past both the right edge at 64 and the bottom at 48. The call must be refused rather
  // than clipped; the later check of columns 24 to 63 would show green if part of it had been
  // filled.
  const RECT outside = {60, 40, 70, 50};
  EXPECT_EQ(device_->ColorFill(back, &outside, 0xFF00FF00), D3DERR_INVALIDCALL);
  back->Release();
  pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 8, 4, 24, 20, 0xFF00FF00));
  EXPECT_TRUE(AreaIs(pixels, 24, 0, kWidth, kHeight, 0xFF336699));

  // The media layer's fill: FVF 0x44 corners at whole pixels cover the whole target.
  const ColourVertex fill[4] = {{0, 0, 0, 1, 0xFFFF0000},
                                {kWidth, 0, 0, 1, 0xFFFF0000},
                                {0, kHeight, 0, 1, 0xFFFF0000},
                                {kWidth, kHeight, 0, 1, 0xFFFF0000}};
  // FVF 0x44 has no texture coordinates, so stage 0 is emptied and the diffuse colour alone
  // reaches the target.
  device_->SetTexture(0, nullptr);
  device_->SetFVF(0x44);
  // Edges at 0 and 64 enclose the pixel centres 0 to 63, so whole-pixel corners cover the same
  // pixels as corners moved by -0.5.
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, fill, sizeof(ColourVertex)), D3D_OK);
  EXPECT_TRUE(AreaIs(ReadBackBuffer(), 0, 0, kWidth, kHeight, 0xFFFF0000));
}

TEST_F(DevicePixels, TexturedQuadMapsTexelForTexelWithPointFiltering) {
  // A 5 x 3 texture (not a power of two) with a different colour in every texel.
  std::vector<D3DCOLOR> texels;
  // Every channel stays within a byte: the last texel, i = 14, has red 224, green 31 and blue 98.
  // Red alone already differs between texels, so a shifted or mirrored copy is noticed.
  for (uint32_t i = 0; i < 15; ++i)
    texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
  IDirect3DTexture9* texture = Texture(5, 3, texels);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  // The size must come back as asked, not rounded up to 8 x 4.
  EXPECT_EQ(desc.Width, 5u);
  EXPECT_EQ(desc.Height, 3u);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // The quad is white, so modulating leaves the texel colours as they are and they can be compared
  // directly.
  device_->SetTexture(0, texture);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  // The Clear above names only the colour target, so the depth test is switched off to keep the
  // depth buffer out of the result.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // The game's own -0.5 corners.
  Quad(10 - 0.5f, 7 - 0.5f, 15 - 0.5f, 10 - 0.5f, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 5; ++x)
      EXPECT_TRUE(AreaIs(pixels, 10 + x, 7 + y, 11 + x, 8 + y, texels[y * 5 + x], 1));
  }
  // The row above and the column to the right must stay black, which catches a quad that is one
  // pixel too large or displaced.
  EXPECT_TRUE(AreaIs(pixels, 9, 6, 16, 7, 0xFF000000));
  EXPECT_TRUE(AreaIs(pixels, 15, 7, 16, 10, 0xFF000000));
  texture->Release();
}

TEST_F(DevicePixels, BlendingWithTheFactorPairsTheGameUses) {
  struct Case {
    uint32_t source, destination, op;
  };
  const Case cases[] = {
      {D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD},
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
      {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
      {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD},
      {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, D3DBLENDOP_ADD},
      {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},
      {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD},
      {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},
  };
  // The clear colour 0x336699 and the quad colour 0x80FF8040 as fractions, in red, green, blue
  // order with the source alpha last. They must change together with those two literals.
  const float dst[3] = {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f};
  const float src[4] = {1.0f, 0x80 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f};
  // Works out the blend factor on the CPU for one channel. The default branch stands for
  // D3DBLEND_ONE, so a factor newly added to the table needs its own case here.
  auto factor = [&](uint32_t blend, int c) -> float {
    switch (blend) {
      case D3DBLEND_ZERO: return 0.0f;
      case D3DBLEND_SRCCOLOR: return src[c];
      case D3DBLEND_INVSRCCOLOR: return 1.0f - src[c];
      case D3DBLEND_SRCALPHA: return src[3];
      case D3DBLEND_INVSRCALPHA: return 1.0f - src[3];
      case D3DBLEND_INVDESTCOLOR: return 1.0f - dst[c];
      default: return 1.0f;
    }
  };
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    device_->SetRenderState(D3DRS_SRCBLEND, c.source);
    device_->SetRenderState(D3DRS_DESTBLEND, c.destination);
    device_->SetRenderState(D3DRS_BLENDOP, c.op);
    Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0x80FF8040);
    D3DCOLOR expected = 0xFF000000;
    // Channel 0 is red, at shift 16. With SRCALPHA and INVSRCALPHA red becomes 128 + 51 x 127 /
    // 255, about 153. With REVSUBTRACT the source is taken from the destination, so red falls
    // below zero and is clamped to 0, while green gives 102 - 64 = 38.
    for (int ch = 0; ch < 3; ++ch) {
      const float s = src[ch] * factor(c.source, ch);
      const float d = dst[ch] * factor(c.destination, ch);
      const float v = std::clamp(c.op == D3DBLENDOP_REVSUBTRACT ? d - s : s + d, 0.0f, 1.0f);
      expected |= static_cast<uint32_t>(std::lround(v * 255.0f)) << (16 - ch * 8);
    }
    EXPECT_TRUE(AreaIs(ReadBackBuffer(), 0, 0, kWidth, kHeight, expected, 3))
        << "blend " << c.source << "/" << c.destination << " op " << c.op;
  }
}

TEST_F(DevicePixels, AlphaTestAtTheReferencesUsed) {
  struct Case {
    uint32_t func, ref;
    bool drawn;
  };
  // The quad's alpha is 0x60, so the references 0x5F, 0x60 and 0x61 lie around the exact boundary.
  // A reference of 256 must reject it; cut down to eight bits it would be 0 and let everything
  // pass.
  const Case cases[] = {
      {D3DCMP_GREATEREQUAL, 0x60, true}, {D3DCMP_GREATEREQUAL, 0x61, false},
      {D3DCMP_GREATER, 0x60, false},     {D3DCMP_GREATER, 0x5F, true},
      {D3DCMP_GREATEREQUAL, 256, false}, {D3DCMP_LESS, 8, false},
      {D3DCMP_GREATEREQUAL, 1, true},
  };
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_ALPHAFUNC, c.func);
    device_->SetRenderState(D3DRS_ALPHAREF, c.ref);
    // Blending is left off, so a pixel that passes is written as full white in spite of its alpha
    // of 0x60.
    Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0x60FFFFFF);
    EXPECT_TRUE(AreaIs(ReadBackBuffer(), 0, 0, kWidth, kHeight, c.drawn ? 0xFFFFFFFF : 0xFF000000))
        << "func " << c.func << " ref " << c.ref;
  }
}

TEST_F(DevicePixels, LitAndFoggedTriangle) {
  struct LitVertex {  // XYZ | NORMAL
    float x, y, z, nx, ny, nz;
  };
  // Clockwise on screen, facing the eye; identity transforms put it at depth 0.5.
  const LitVertex triangle[3] = {
      {-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}};
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  // The light shines into the screen, straight against the normals, so the diffuse term applies at
  // full strength.
  light.Diffuse = {0.8f, 0.4f, 0.0f, 1.0f};
  light.Direction = {0, 0, 1};
  D3DMATERIAL9 material{};
  material.Diffuse = {1, 1, 1, 1};
  material.Ambient = {1, 1, 1, 1};
  device_->SetLight(0, &light);
  device_->LightEnable(0, TRUE);
  device_->SetMaterial(&material);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
  device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  // The depth test is on by default, so the depth buffer is cleared along with the colour.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex)), D3D_OK);
  // Expected red is 0.8 x 255 + 32 = 236 (0xEC), green 0.4 x 255 + 32 = 134 (0x86), and blue is
  // the ambient 0x20 alone.
  auto pixels = ReadBackBuffer();
  // Ambient 0x20 plus the light's diffuse; the other half of the screen stays clear.
  EXPECT_TRUE(AreaIs(pixels, 2, 2, 10, 10, 0xFFEC8620, 3));
  EXPECT_TRUE(AreaIs(pixels, kWidth - 4, kHeight - 4, kWidth, kHeight, 0xFF000000));

  // Linear vertex fog from 0 to 1 at depth 0.5 is half the fog colour.
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
  device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  // Render states are 32-bit integers, and these two expect the bit pattern of a float. The memcpy
  // keeps the bits, whereas a plain conversion of 1.0f would pass the integer 1.
  const float start = 0.0f, end = 1.0f;
  uint32_t bits;
  std::memcpy(&bits, &start, 4);
  device_->SetRenderState(D3DRS_FOGSTART, bits);
  std::memcpy(&bits, &end, 4);
  device_->SetRenderState(D3DRS_FOGEND, bits);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex)), D3D_OK);
  // The fog factor is (1 - 0.5) / (1 - 0) = 0.5: red 236 / 2 = 118 (0x76), green 134 / 2 = 67
  // (0x43), and blue (32 + 255) / 2, about 144 (0x90).
  EXPECT_TRUE(AreaIs(ReadBackBuffer(), 2, 2, 10, 10, 0xFF764390, 3));

  // Pre-transformed vertices carry their fog factor in the specular alpha.
  struct FogVertex {  // 0x1C4 without the texture
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
  };
  const FogVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFF0000, 0x40000000},
                             {kWidth - 0.5f, -0.5f, 0, 1, 0xFFFF0000, 0x40000000},
                             {-0.5f, kHeight - 0.5f, 0, 1, 0xFFFF0000, 0x40000000},
                             {kWidth - 0.5f, kHeight - 0.5f, 0, 1, 0xFFFF0000, 0x40000000}};
  device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FogVertex)), D3D_OK);
  // The specular alpha 0x40 is the share of the vertex's own colour: 64 of red remain and the blue
  // fog supplies the other 191 (0xBF). The linear mode set earlier plays no part for these
  // vertices.
  EXPECT_TRUE(AreaIs(ReadBackBuffer(), 0, 0, kWidth, kHeight, 0xFF4000BF, 3));
}

TEST_F(DevicePixels, LightsReadBackAndASpotLightsOnlyItsCone) {
  for (uint32_t index = 0; index < 8; ++index) {
    // Starts as TRUE so that a call which succeeds without writing the value is noticed.
    BOOL enabled = TRUE;
    D3DLIGHT9 light{};
    ASSERT_EQ(device_->GetLightEnable(index, &enabled), D3D_OK) << index;
    EXPECT_FALSE(enabled) << "a light never set is off";
    ASSERT_EQ(device_->GetLight(index, &light), D3D_OK) << index;
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  }
  // A spot from in front of a wall of 16 x 16 quads, aimed at its centre with a narrow cone.
  D3DLIGHT9 spot{};
  spot.Type = D3DLIGHT_SPOT;
  spot.Diffuse = {1, 1, 1, 1};
  spot.Position = {0, 0, -1};
  spot.Direction = {0, 0, 1};
  spot.Range = 10;
  spot.Falloff = 1;
  spot.Attenuation0 = 1;
  // The cone angles are full angles in radians. The wall is 1.5 away from the light, so the outer
  // half angle of 0.2 gives a radius of about 0.3, far from the corners at 1.
  spot.Theta = 0.3f;
  spot.Phi = 0.4f;
  ASSERT_EQ(device_->SetLight(7, &spot), D3D_OK);
  ASSERT_EQ(device_->LightEnable(7, TRUE), D3D_OK);
  D3DLIGHT9 back{};
  BOOL enabled = FALSE;
  device_->GetLight(7, &back);
  device_->GetLightEnable(7, &enabled);
  EXPECT_EQ(back.Type, D3DLIGHT_SPOT);
  EXPECT_EQ(back.Phi, 0.4f);
  EXPECT_TRUE(enabled);

  struct LitVertex {  // XYZ | NORMAL
    float x, y, z, nx, ny, nz;
  };
  // Direct3D lights vertices and interpolates between them. One large quad would have its four
  // corners outside the cone and stay dark, so the wall is cut into cells 0.125 wide, small enough
  // to put vertices inside it.
  std::vector<LitVertex> wall;
  constexpr int kCells = 16;
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      // Maps cell numbers to the range -1 to 1, with y running downwards: column 8 spans 0 to
      // 0.125, so a vertex lies exactly on the cone's axis.
      const float x0 = -1 + 2.0f * column / kCells, x1 = -1 + 2.0f * (column + 1) / kCells;
      const float y0 = 1 - 2.0f * row / kCells, y1 = 1 - 2.0f * (row + 1) / kCells;
      // Both triangles of a cell run clockwise, as the default culling requires.
      for (const auto& [x, y] :
           {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}})
        wall.push_back({x, y, 0.5f, 0, 0, -1});
    }
  }
  D3DMATERIAL9 material{};
  material.Diffuse = {1, 1, 1, 1};
  device_->SetMaterial(&material);
  // With no ambient light, pixels outside the cone are exactly 0, so they can be compared without
  // a tolerance.
  device_->SetRenderState(D3DRS_AMBIENT, 0);
  device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(wall.size() / 3),
                                     wall.data(), sizeof(LitVertex)),
            D3D_OK);
  const auto pixels = ReadBackBuffer();
  const auto red = [&](uint32_t x, uint32_t y) { return (At(pixels, x, y) >> 16) & 0xFF; };
  EXPECT_GT(red(kWidth / 2, kHeight / 2), 0xC0u) << "the cone's centre is lit";
  EXPECT_EQ(red(2, 2), 0u) << "outside the cone stays dark";
  EXPECT_EQ(red(kWidth - 3, kHeight - 3), 0u);
}

TEST_F(DevicePixels, ADeviceWithoutVertexFogRefusesItsModeAndKeepsTheOld) {
  // The fixture does not put this switch back, so the test does so itself near the end. The checks
  // in between are EXPECTs, which let a failing test still reach that line.
  SetVertexFogRefusedForTest(true);
  EXPECT_EQ(device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE), D3D_OK);
  EXPECT_EQ(device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR), D3D_OK);
  // A value that is no fog mode, so a read that writes nothing cannot pass for D3DFOG_NONE.
  uint32_t mode = 0xDEAD;
  device_->GetRenderState(D3DRS_FOGVERTEXMODE, &mode);
  EXPECT_EQ(mode, static_cast<uint32_t>(D3DFOG_NONE));
  SetVertexFogRefusedForTest(false);
  EXPECT_EQ(device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR), D3D_OK);
}

TEST_F(DevicePixels, CullingDropsTheWindingItNames) {
  const ColourVertex clockwise[3] = {
      {0, 0, 0, 1, 0xFFFFFFFF}, {40, 0, 0, 1, 0xFFFFFFFF}, {0, 40, 0, 1, 0xFFFFFFFF}};
  // Swapping the last two corners reverses the winding and leaves the covered area unchanged.
  const ColourVertex anticlockwise[3] = {clockwise[0], clockwise[2], clockwise[1]};
  device_->SetFVF(0x44);
  struct Case {
    uint32_t cull;
    const ColourVertex* triangle;
    bool drawn;
  };
  const Case cases[] = {{D3DCULL_CCW, clockwise, true},
                        {D3DCULL_CCW, anticlockwise, false},
                        {D3DCULL_CW, clockwise, false},
                        {D3DCULL_CW, anticlockwise, true},
                        {D3DCULL_NONE, anticlockwise, true}};
  // The sampled square from 4 to 8 lies well inside the triangle, whose long edge runs where x + y
  // = 40.
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_CULLMODE, c.cull);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.triangle, sizeof(ColourVertex));
    EXPECT_TRUE(AreaIs(ReadBackBuffer(), 4, 4, 8, 8, c.drawn ? 0xFFFFFFFF : 0xFF000000))
        << "cull " << c.cull;
  }
}

TEST_F(DevicePixels, RenderToTextureThenStretchRect) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  IDirect3DSurface9* back = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
  D3DVIEWPORT9 viewport;
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 32u);  // a new target brings a viewport covering it
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Covers the left half of the 32 x 16 target, so the two colours later show whether the copy is
  // shifted or mirrored.
  Quad(-0.5f, -0.5f, 16 - 0.5f, 16 - 0.5f, 0xFFFF0000);
  EXPECT_TRUE(AreaIs(Read(surface), 0, 0, 16, 16, 0xFFFF0000, 1, 32));

  // Sampled on the back buffer, texel for texel.
  ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, target);
  Quad(-0.5f, -0.5f, 32 - 0.5f, 16 - 0.5f, 0xFFFFFFFF);
  device_->SetTexture(0, nullptr);
  auto pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 16, 16, 0xFFFF0000));
  EXPECT_TRUE(AreaIs(pixels, 16, 0, 32, 16, 0xFF00FF00));
  EXPECT_TRUE(AreaIs(pixels, 32, 0, kWidth, kHeight, 0xFF000000));

  // StretchRect of the right half, doubled with point filtering, into the lower part.
  const RECT from = {16, 0, 32, 16};
  // A 16 x 16 source goes into 32 x 32 pixels, a factor of two each way. Rows 16 to 47 do not
  // touch the copy drawn above.
  const RECT to = {0, 16, 32, 48};
  ASSERT_EQ(device_->StretchRect(surface, &from, back, &to, D3DTEXF_POINT), D3D_OK);
  pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 0, 16, 32, 48, 0xFF00FF00));
  EXPECT_TRUE(AreaIs(pixels, 32, 16, kWidth, kHeight, 0xFF000000));
  // The right edge of 33 is one past the 32-pixel surface, and the call is refused rather than
  // clipped.
  const RECT beyond = {0, 0, 33, 16};
  EXPECT_EQ(device_->StretchRect(surface, &beyond, back, nullptr, D3DTEXF_LINEAR),
            D3DERR_INVALIDCALL);
  // GetSurfaceLevel and GetBackBuffer each returned a reference of their own, released here beside
  // the texture's.
  surface->Release();
  back->Release();
  target->Release();
}

TEST_F(DevicePixels, ResetDuringALossChangesNothingAndKeepsDefaultPoolPixels) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  ASSERT_EQ(device_->ColorFill(surface, nullptr, 0xFF123456), D3D_OK);
  // Differs from the default D3DCULL_CCW, so reading it back tells whether Reset has restored the
  // states.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  SetDeviceCooperativeLevelForTest(D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // Reset takes a writable pointer, so it gets a copy and parameters_ stays as it was.
  D3DPRESENT_PARAMETERS parameters = parameters_;
  EXPECT_EQ(device_->Reset(&parameters), D3DERR_DEVICELOST);
  uint32_t cull = 0;
  device_->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, static_cast<uint32_t>(D3DCULL_NONE));

  // Ending the loss is not enough to go on: the device reports DEVICENOTRESET until a Reset
  // succeeds.
  SetDeviceCooperativeLevelForTest(D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // The default-pool target is still held at this point. Direct3D 9 usually wants such resources
  // released before Reset; this device accepts the call and, as the exact comparison below shows,
  // keeps the pixels.
  ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  device_->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, static_cast<uint32_t>(D3DCULL_CCW));  // states start again from their defaults
  EXPECT_TRUE(AreaIs(Read(surface), 0, 0, 8, 8, 0xFF123456, 0, 8));
  surface->Release();
  target->Release();
}

TEST_F(DevicePixels, ConsecutiveUpDrawsWithOneStateAreBatched) {
  // The cast relies on the device having come from CreateGlDirect3D; it gives access to FlushBatch
  // and GlDrawCalls, which the interface lacks.
  auto* gl = static_cast<GlDevice*>(device_);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Sends whatever is pending before the count is noted, so that the differences below belong to
  // the draws that follow.
  gl->FlushBatch();
  const uint64_t before = gl->GlDrawCalls();
  // Sixteen quads, two pixels wide and four apart: the last one, i = 15, covers columns 60 and 61.
  // The black gaps show that strips put into one batch are not joined together.
  for (int i = 0; i < 16; ++i) {
    const float x = static_cast<float>(i * 4) - 0.5f;
    Quad(x, -0.5f, x + 2, 4 - 0.5f, 0xFFFFFFFF);
  }
  // Indexed quads join the same batch.
  const ScreenVertex quad[4] = {{-0.5f, 9.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                {3.5f, 9.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                {3.5f, 13.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                {-0.5f, 13.5f, 0, 1, 0xFFFFFFFF, 0, 0}};
  const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
  ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                            quad, sizeof(ScreenVertex)),
            D3D_OK);
  // Index 4 points past the four vertices. The call must fail without adding to the batch or
  // sending it, which the unchanged count confirms.
  const uint16_t outside[6] = {0, 1, 2, 2, 3, 4};
  EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, outside, D3DFMT_INDEX16,
                                            quad, sizeof(ScreenVertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(gl->GlDrawCalls(), before);  // nothing drawn yet
  // A read-back flushes first.
  const auto pixels = ReadBackBuffer();
  EXPECT_EQ(gl->GlDrawCalls(), before + 1);
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 2, 4, 0xFFFFFFFF));
  EXPECT_TRUE(AreaIs(pixels, 2, 0, 4, 4, 0xFF000000));
  EXPECT_TRUE(AreaIs(pixels, 60, 0, 62, 4, 0xFFFFFFFF));
  EXPECT_TRUE(AreaIs(pixels, 0, 10, 4, 14, 0xFFFFFFFF));
  // A state change between draws ends the batch.
  Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF);
  gl->FlushBatch();
  // One draw came from the read-back, and the two quads on either side of the state change add one
  // each.
  EXPECT_EQ(gl->GlDrawCalls(), before + 3);
}

// A state set between draws is seen by the next draw, not by those before it; set and put back before
// any draw (a pass restoring what it changed), it leaves the batch whole.
TEST_F(DevicePixels, AStateSetIsSeenByTheNextDrawAndOnePutBackKeepsTheBatch) {
  auto* gl = static_cast<GlDevice*>(device_);
  IDirect3DTexture9* red = Texture(1, 1, {0xFFFF0000});
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  gl->FlushBatch();
  const uint64_t before = gl->GlDrawCalls();
  Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
  // A matrix that differs from identity, so setting the world transform is a real change before it
  // is put back.
  D3DMATRIX moved{};
  moved._11 = moved._22 = moved._33 = moved._44 = 2.0f;
  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetTransform(D3DTS_WORLD, &moved);
  device_->SetTexture(0, red);
  // Not put back by hand: the next Quad sets FVF 0x144 again before it draws.
  device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTexture(0, nullptr);
  Quad(7.5f, -0.5f, 11.5f, 3.5f, 0xFFFFFFFF);
  // The states equal those of the first quad again when the second is drawn, so both still wait in
  // one batch.
  EXPECT_EQ(gl->GlDrawCalls(), before);

  // The red texture set now reaches the next quad only; the batch keeps it alive through its own
  // reference, so the quad drawn with it stays red after the caller let it go.
  device_->SetTexture(0, red);
  Quad(15.5f, -0.5f, 19.5f, 3.5f, 0xFFFFFFFF);
  device_->SetTexture(0, nullptr);
  red->Release();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // ZERO and ONE keep the destination, so the last quad leaves its area black. If this state
  // leaked into the earlier quads, they would vanish too.
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Quad(23.5f, -0.5f, 27.5f, 3.5f, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  // Three batches: the two white quads together, the red one, and the one with blending on.
  EXPECT_EQ(gl->GlDrawCalls(), before + 3);
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 4, 4, 0xFFFFFFFF));
  EXPECT_TRUE(AreaIs(pixels, 8, 0, 12, 4, 0xFFFFFFFF));
  EXPECT_TRUE(AreaIs(pixels, 16, 0, 20, 4, 0xFFFF0000));
  EXPECT_TRUE(AreaIs(pixels, 24, 0, 28, 4, 0xFF000000));
  uint32_t blending = 0;
  device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
  EXPECT_EQ(blending, static_cast<uint32_t>(TRUE));  // reads give the newest value throughout
}

TEST_F(DevicePixels, LockingTheTargetSendsTheBatchDrawnIntoItFirst) {
  auto* gl = static_cast<GlDevice*>(device_);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  gl->FlushBatch();
  const uint64_t before = gl->GlDrawCalls();
  Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DLOCKED_RECT locked;
  // Even a read-only lock needs finished pixels, so the waiting quad has to be drawn before the
  // bits are handed out.
  ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<const D3DCOLOR*>(locked.pBits) & 0xFFFFFF, 0xFFFFFFu);
  back->UnlockRect();
  back->Release();
  EXPECT_EQ(gl->GlDrawCalls(), before + 1);
}

TEST_F(DevicePixels, WritingTexelsAPendingBatchSamplesSendsTheBatchFirst) {
  auto* gl = static_cast<GlDevice*>(device_);
  // Left half red, right half green.
  IDirect3DTexture9* texture = Texture(4, 2,
                                       {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000,
                                        0xFFFF0000, 0xFF00FF00, 0xFF00FF00});
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetTexture(0, texture);
  gl->FlushBatch();
  const uint64_t before = gl->GlDrawCalls();
  // The last of the eight columns samples u = 0.5 x 7.5 / 8, about 0.47, which lies in texel
  // column 1 of 4. The green half is therefore never touched.
  Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF, 0.5f, 1.0f);  // samples the left half only

  // Texels the batch does not sample change without sending it; a read-only lock changes nothing.
  D3DLOCKED_RECT locked;
  const RECT right = {2, 0, 4, 2};
  // A writable lock, but of columns 2 and 3 only, which lie outside the sampled area.
  ASSERT_EQ(texture->LockRect(0, &locked, &right, 0), D3D_OK);
  texture->UnlockRect(0);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  texture->UnlockRect(0);
  EXPECT_EQ(gl->GlDrawCalls(), before);

  // The sampled half turns blue: the quad already issued keeps the red it was drawn with.
  const RECT left = {0, 0, 2, 2};
  // This rectangle overlaps the texels the waiting quad samples, so that quad must be drawn before
  // the change reaches the texture.
  ASSERT_EQ(texture->LockRect(0, &locked, &left, 0), D3D_OK);
  for (int y = 0; y < 2; ++y) {
    const D3DCOLOR blue[2] = {0xFF0000FF, 0xFF0000FF};
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, blue, sizeof(blue));
  }
  texture->UnlockRect(0);
  Quad(15.5f, -0.5f, 23.5f, 7.5f, 0xFFFFFFFF, 0.5f, 1.0f);
  const auto pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 8, 8, 0xFFFF0000));
  EXPECT_TRUE(AreaIs(pixels, 16, 0, 24, 8, 0xFF0000FF));
  texture->Release();
}

TEST_F(DevicePixels, TakenLevelBytesAreDrawnAfterTheBatchThatSampledTheOldTexels) {
  auto* gl = static_cast<GlDevice*>(device_);
  IDirect3DTexture9* texture = Texture(4, 2, std::vector<D3DCOLOR>(8, 0xFFFF0000));
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetTexture(0, texture);
  gl->FlushBatch();
  const uint64_t before = gl->GlDrawCalls();
  Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF);
  // The bytes of the whole level, 4 x 2 texels of 4 bytes, packed without gaps between rows.
  std::vector<uint8_t> blue(4 * 2 * 4);
  const D3DCOLOR blueTexel = 0xFF0000FF;
  for (size_t i = 0; i < blue.size(); i += 4) std::memcpy(&blue[i], &blueTexel, 4);
  // On success the texture takes the contents and leaves the vector empty. The draw count goes up
  // within the call, since the waiting quad still needs the red texels.
  ASSERT_TRUE(texture->TakeLevelBytes(0, &blue));
  EXPECT_EQ(gl->GlDrawCalls(), before + 1) << "the red quad was sent first";
  EXPECT_TRUE(blue.empty());
  Quad(15.5f, -0.5f, 23.5f, 7.5f, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 8, 8, 0xFFFF0000));
  EXPECT_TRUE(AreaIs(pixels, 16, 0, 24, 8, 0xFF0000FF));

  // Refused: a size other than the level's, a locked level, a render target; the bytes stay.
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &target, nullptr),
            D3D_OK);
  const std::vector<uint8_t> green = {0x00, 0xFF, 0x00, 0xFF};
  // Four bytes where the level needs 32. A refused call must leave the caller's vector as it was,
  // so the contents are compared afterwards.
  std::vector<uint8_t> shortBytes = green;
  EXPECT_FALSE(texture->TakeLevelBytes(0, &shortBytes));
  EXPECT_EQ(shortBytes, green);
  std::vector<uint8_t> whole(4 * 2 * 4, 0x55);
  D3DLOCKED_RECT locked;
  // A read-only lock is enough to make the level refuse new bytes.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_FALSE(texture->TakeLevelBytes(0, &whole));
  texture->UnlockRect(0);
  EXPECT_FALSE(target->TakeLevelBytes(0, &whole));
  EXPECT_EQ(whole, std::vector<uint8_t>(4 * 2 * 4, 0x55));
  target->Release();
  texture->Release();
}

TEST_F(DevicePixels, ATextureNeverWrittenDrawsReadsAndCopiesAsZeros) {
  // Creates a managed texture and deliberately writes nothing to it; the caller releases it.
  const auto blank = [this] {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(
        device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    return texture;
  };
  IDirect3DTexture9* drawn = blank();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetTexture(0, drawn);
  Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  // White multiplied by a zero texel is black. The red background beside the quad shows that the
  // black was drawn and not left by the clear.
  EXPECT_TRUE(AreaIs(pixels, 0, 0, 16, 16, 0xFF000000));
  EXPECT_TRUE(AreaIs(pixels, 20, 0, 24, 4, 0xFFFF0000));
  device_->SetTexture(0, nullptr);
  drawn->Release();

  IDirect3DTexture9* read = blank();
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(read->GetSurfaceLevel(0, &level), D3D_OK);
  // Compared as whole values, so the alpha bytes must be zero too, which AreaIs would not check.
  const std::vector<D3DCOLOR> copied = Read(level);
  EXPECT_EQ(copied, std::vector<D3DCOLOR>(64, 0)) << "copied out";
  level->Release();
  read->Release();

  // Copied into a filled texture, a surface never written leaves zeros.
  IDirect3DSurface9* source = nullptr;
  // UpdateSurface copies from system memory to the default pool, hence the pools chosen for the
  // source and the filled texture.
  ASSERT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source,
                                                 nullptr),
            D3D_OK);
  // Filled with white first, so the zeros read back later must have come from the copy.
  IDirect3DTexture9* filled = Texture(8, 8, std::vector<D3DCOLOR>(64, 0xFFFFFFFF), D3DPOOL_DEFAULT);
  IDirect3DSurface9* filledLevel = nullptr;
  ASSERT_EQ(filled->GetSurfaceLevel(0, &filledLevel), D3D_OK);
  ASSERT_EQ(device_->UpdateSurface(source, nullptr, filledLevel, nullptr), D3D_OK);
  EXPECT_EQ(Read(filledLevel), std::vector<D3DCOLOR>(64, 0));
  filledLevel->Release();
  filled->Release();
  source->Release();
}

TEST_F(DevicePixels, StateReadsStartFromTheDocumentedDefaults) {
  struct Case {
    D3DRENDERSTATETYPE state;
    uint32_t value;
  };
  // Depth testing starts enabled because the device is created with a depth buffer, which is
  // fetched at the end of this test.
  const Case cases[] = {{D3DRS_ZENABLE, D3DZB_TRUE},
                        {D3DRS_CULLMODE, D3DCULL_CCW},
                        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
                        {D3DRS_LIGHTING, TRUE},
                        {D3DRS_COLORVERTEX, TRUE},
                        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
                        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
                        {D3DRS_STENCILMASK, 0xFFFFFFFF},
                        {D3DRS_FOGENABLE, FALSE},
                        {D3DRS_COLORWRITEENABLE, 0xF}};
  for (const Case& c : cases) {
    // No row expects 0xDEAD, so a read that leaves the variable untouched fails the comparison.
    uint32_t value = 0xDEAD;
    ASSERT_EQ(device_->GetRenderState(c.state, &value), D3D_OK);
    EXPECT_EQ(value, c.value) << c.state;
  }
  uint32_t op = 0;
  device_->GetTextureStageState(0, D3DTSS_ALPHAOP, &op);
  EXPECT_EQ(op, static_cast<uint32_t>(D3DTOP_SELECTARG1));
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &op);
  EXPECT_EQ(op, static_cast<uint32_t>(D3DTOP_DISABLE));
  // The default coordinate set of a stage is its own number, so stage 1 is asked: an answer of
  // zero would show a value shared by the stages.
  device_->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &op);
  EXPECT_EQ(op, 1u);
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
  D3DSURFACE_DESC desc;
  depth->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  depth->Release();
}

}  // namespace
