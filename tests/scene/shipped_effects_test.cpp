// The shipped "ShadowMap" and "NormalMap" effects on the headless device: a caster's shadow on the
// ground at the shadow's strength, and the material techniques against the fixed-function look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_mesh.h"
#include "platform/fs/paths.h"
#include "scene/field/normal_map_effect.h"
#include "scene/field/shadow_map.h"
#include "scene/field/subset_vertex_format.h"
#include "tests/scene/field_device_fixture.h"

namespace {

// Draws with the two shipped effect files and judges the result by pixels read back from the
// device. The shadow fixture draws white ground, casts a square into a shadow map, lets the ground
// receive it and looks at single projected points. The material fixture draws one grid twice,
// through device state alone and through an effect technique, and compares the two images; a
// fixture derived from it does the same for squares with tangent frames. Device state stays in
// force between draws, so a test that draws several cases has to undo what one of them changed.
std::string ShippedEffect(const char* file) {
  return platform::ToGamePath(std::string(CORVALIS_SAMPLE_DATA) + "/pack/shader/" + file);
}

// Position only, 12 bytes, matching the D3DFVF_XYZ format that DrawSquare sets; the size is also
// the stride of the draw call.
struct GroundVertex {
  float x, y, z;
};

// A square of side 2 × half at height y, facing up.
void DrawSquare(IDirect3DDevice9* device, float half, float y) {
  // The corners run in a zigzag because a strip forms its triangles from corners 0-1-2 and 1-2-3.
  // Listed around the edge, the two would overlap and leave a quarter of the square uncovered.
  const GroundVertex quad[4] = {
      {-half, y, -half}, {-half, y, half}, {half, y, -half}, {half, y, half}};
  // The format carries no diffuse colour, so with lighting off the fixed-function pipeline takes
  // opaque white for it. That is where the white ground comes from.
  device->SetFVF(D3DFVF_XYZ);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(GroundVertex));
}

class ShadowEffectPixels : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before the device is used.
    if (IsSkipped()) return;
    ASSERT_EQ(D3D_LoadEffect(&map_.effect, ShippedEffect("ShadowMap.fx").c_str()), S_OK);
    ASSERT_EQ(CreateShadowMap(&map_, 256, 256), S_OK);
    // The box spans the ground, 10 units to each side, and reaches up to y = 3, the height at
    // which the test puts the casting square. A caster placed higher would stand outside it.
    map_.sceneMin = D3DXVECTOR3{-10, 0, -10};
    map_.sceneMax = D3DXVECTOR3{10, 3, 10};
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    // The light falls almost straight down and drifts 0.1 in z per unit of height, so a caster 3
    // units up throws its shadow 0.3 further along z.
    light.Direction = {0, -1, 0.1f};
    SetShadowMapLight(&map_, light);
    PlaceCamera({0, 15, -15}, {0, 0, 0});
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    D3D_SetTransform(D3DTS_WORLD, &world);
  }
  // Runs after a skipped or failed SetUp as well, when map_ may still be as constructed. The map
  // goes before the base fixture is torn down.
  void TearDown() override {
    ReleaseShadowMap(&map_);
    FieldDevice::TearDown();
  }
  // The screen pixel of a world point.
  D3DCOLOR PixelAt(const D3DXVECTOR3& point) {
    // The point is already in world space, so the identity stands in for the world matrix while
    // view, projection and viewport are the application's current ones.
    const D3DApplication& app = *TheD3DApplication;
    D3DXVECTOR3 screen;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVec3Project(&screen, &point, &app.viewport, &app.projection, &app.view, &identity);
    // Truncation picks the pixel that contains the point. The point has to project inside the
    // viewport, since a negative coordinate has no valid unsigned value.
    return Pixel(static_cast<uint32_t>(screen.x), static_cast<uint32_t>(screen.y));
  }
  SShadowMap map_;
};

// A white ground under a square three units up: where the square hides the light the frame is
// multiplied by 1 - strength, elsewhere it keeps its colour.
TEST_F(ShadowEffectPixels, TheCastersShadowDarkensTheGroundByTheStrength) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // The ground goes into the frame before the shadow passes, because the receive pass only scales
  // colours that are already there.
  DrawSquare(device_, 10, 0);
  ASSERT_EQ(BeginShadowScene(&map_), S_OK);
  ASSERT_EQ(BeginShadowCast(&map_), S_OK);
  DrawShadowCaster(&map_, nullptr);
  // The square is drawn in the cast pass alone, so it doesn't hide the ground below it in the
  // frame.
  DrawSquare(device_, 2, 3);
  // The ground is cast as well as received. The exact white expected at the lit points would show
  // a ground that shadowed itself.
  DrawSquare(device_, 10, 0);
  EndShadowCast(&map_);
  ASSERT_EQ(BeginShadowReceive(&map_), S_OK);
  DrawShadowReceiver(&map_, nullptr, 1.0f);
  DrawSquare(device_, 10, 0);
  EndShadowReceive(&map_);
  EndShadowScene(&map_);
  device_->EndScene();
  SavePicture("shadow_effect_square.png");

  // 255 × 0.3 is 76.5, between 0x4C and 0x4D, and the tolerance of 3 takes up the rounding. The
  // test sets no strength itself, so 0.7 must follow the one in force without a setting.
  const D3DCOLOR shadowed = 0xFF000000 | 0x4C4C4C;  // 255 × (1 - 0.7)
  // The shadow's centre: the square's centre at z = 0 moved by 3 × 0.1. The shadow covers x from
  // -2 to 2 and z from -1.7 to 2.3.
  EXPECT_PRED3(field_test::Near, PixelAt({0, 0, 0.3f}), shadowed, 3);
  // Still inside, 0.5 from the side edge and 0.8 from the far edge, so a shadow that is too small
  // or badly shifted misses it.
  EXPECT_PRED3(field_test::Near, PixelAt({-1.5f, 0, 1.5f}), shadowed, 3);
  EXPECT_EQ(PixelAt({6, 0, -6}), 0xFFFFFFFFu) << "lit ground keeps its colour";
  // Outside in the same direction as the point before, 2 units past the side and 1.7 past the far
  // edge; a shadow spread too wide would reach it.
  EXPECT_EQ(PixelAt({-4, 0, 4}), 0xFFFFFFFFu);
}

// A wavy lit, fogged, vertex-coloured grid with its texture scrolled, drawn by the fixed-function
// pipeline and by the material effect's techniques that stand in for it.
class MaterialEffectPixels : public field_test::FieldDevice {
 protected:
  // The member order is the one the format flags prescribe: position, normal, diffuse, then two
  // pairs of coordinates, 44 bytes in all. A change here needs the same change in kFvf.
  struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float u0, v0, u1, v1;
  };
  static constexpr uint32_t kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;
  static constexpr int kCells = 24;

  void SetUp() override {
    FieldDevice::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(LoadNormalMapEffect(&holder_, ShippedEffect("NormalMap.fx").c_str()), S_OK);
    ASSERT_EQ(D3D_CreateTexture(&texture_, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), S_OK);
    ASSERT_EQ(D3D_CreateTexture(&layer_, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), S_OK);
    // Different seeds give the two textures different noise, so sampling the wrong one changes the
    // picture.
    FillTexture(texture_, 8, 0x9E3779B9u);
    FillTexture(layer_, 4, 0x7F4A7C15u);
    PlaceCamera({0, 6, -9}, {0, 0, 0});
    D3DXMATRIX world;
    // With a turned world, normals and positions in the world differ from those in the vertices,
    // so a path that left out the world matrix would draw a different image.
    D3DXMatrixRotationY(&world, 0.4f);
    D3D_SetTransform(D3DTS_WORLD, &world);
    SetLightsFogAndMaterial();
    MakeGrid();
  }
  void TearDown() override {
    // Each resource may be null if SetUp skipped or stopped halfway. They are released before the
    // base fixture is torn down.
    if (texture_ != nullptr) texture_->Release();
    if (layer_ != nullptr) layer_->Release();
    if (holder_.effect != nullptr) holder_.effect->Release();
    holder_.effect = nullptr;
    FieldDevice::TearDown();
  }

  // Fills the top level with repeatable noise. The ASSERT leaves only this function, so after a
  // failed lock SetUp still goes on.
  static void FillTexture(D3DTexture* texture, uint32_t side, uint32_t seed) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < side; ++y)
      for (uint32_t x = 0; x < side; ++x) {
        // A xorshift step: the same seed gives the same texels on each run. The seed must not be
        // zero, since zero maps to itself and the texture would be one flat colour.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Rows are found by the pitch, which may be wider than side × 4 bytes.
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) +
                                                y * static_cast<uint32_t>(locked.Pitch));
        // Setting bit 30 keeps alpha at 64 or more, so no texel is fully transparent.
        row[x] = seed | 0x40000000;
      }
    texture->texture->UnlockRect(0);
  }

  // Puts the look on the device once per test. Draw doesn't touch these states, so both images of
  // a comparison start from the same lights, material, fog and samplers.
  void SetLightsFogAndMaterial() {
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, 0x00303040);
    device_->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.8f, 0.7f, 0.6f, 1};
    sun.Specular = {0.6f, 0.6f, 0.6f, 1};
    sun.Ambient = {0.1f, 0.1f, 0.05f, 1};
    sun.Direction = {0.3f, -0.8f, 0.5f};
    device_->SetLight(0, &sun);
    device_->LightEnable(0, TRUE);
    // The lamp fades as 1 / (1 + 0.2 × distance), which is half at 5 units. Its range of 100 lies
    // far beyond the grid, so no cut-off edge shows.
    D3DLIGHT9 lamp{};
    lamp.Type = D3DLIGHT_POINT;
    lamp.Diffuse = {0.2f, 0.3f, 0.6f, 1};
    lamp.Position = {-2, 2, -2};
    lamp.Range = 100;
    lamp.Attenuation0 = 1;
    lamp.Attenuation1 = 0.2f;
    device_->SetLight(1, &lamp);
    device_->LightEnable(1, TRUE);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {0.6f, 0.5f, 0.5f, 1};
    material.Specular = {0.4f, 0.4f, 0.3f, 1};
    material.Emissive = {0.05f, 0, 0.02f, 1};
    material.Power = 12;
    device_->SetMaterial(&material);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    // Table fog is switched off so that the vertex fog mode set above decides the result.
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device_->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGCOLOR, 0x00406080);
    // Linear fog between these distances: a point 11 units away keeps (16 - 11) / 10, half of its
    // colour.
    const float start = 6, end = 16;
    uint32_t bits;
    // Render states are 32-bit integers, and the fog distances are read as the bits of a float. A
    // plain conversion would pass the integer 6, which as float bits is almost zero.
    std::memcpy(&bits, &start, 4);
    device_->SetRenderState(D3DRS_FOGSTART, bits);
    std::memcpy(&bits, &end, 4);
    device_->SetRenderState(D3DRS_FOGEND, bits);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The grid's coordinates run from about -1.25 and scrolling moves them further, so both stages
    // have to wrap.
    for (uint32_t stage = 0; stage < 2; ++stage) {
      device_->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
      device_->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
      device_->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
      device_->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
  }

  void MakeGrid() {
    auto at = [](int i, int j) {
      // Cell indices map to -5 to 5: index 0 gives -5, 12 gives 0 and 24 gives 5.
      const float x = -5 + 10.0f * i / kCells, z = -5 + 10.0f * j / kCells;
      // The two coordinate sets are scaled differently, x / 4 and z / 4 against x / 3 and z / 2,
      // so a stage reading the wrong set shows.
      Vertex v{x, 0.6f * std::sin(x) * std::cos(z), z, 0, 1, 0, 0, x / 4, z / 4, x / 3, z / 2};
      // The normal of the surface y = 0.6 sin x cos z is (-dy/dx, 1, -dy/dz); the z slope is
      // itself negative, hence the plus sign. It must be changed together with the height above.
      D3DXVECTOR3 n{-0.6f * std::cos(x) * std::cos(z), 1, 0.6f * std::sin(x) * std::sin(z)};
      D3DXVec3Normalize(&n, &n);
      v.nx = n.x, v.ny = n.y, v.nz = n.z;
      // Each channel stays within its byte over the whole grid, so none carries into its
      // neighbour: at i = j = 24 they are 224, 159, 232 and 207.
      v.colour = static_cast<D3DCOLOR>((200 + i) << 24 | (255 - 4 * j) << 16 | (160 + 3 * i) << 8 |
                                       (255 - 2 * i));
      return v;
    };
    // Two triangles per cell without indices: 24 × 24 × 6 = 3456 vertices. Neighbouring cells
    // compute shared corners from the same indices, so the grid has no cracks.
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i)
        for (const auto& [di, dj] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}})
          grid_.push_back(at(i + di, j + dj));
  }

  // Texture transforms of scroll layers: stage 0 moved, stage 1 scaled and turned as well.
  void ScrollStages(uint32_t count) {
    // Both matrices are set whatever the count; the count only decides how many stages apply
    // theirs. Zero switches none on, but doesn't switch off a stage enabled earlier.
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // Two-component coordinates are extended to (u, v, 1), so the third row is the shift: u + 0.3
    // and v + 0.7.
    m(2, 0) = 0.3f, m(2, 1) = 0.7f;
    device_->SetTransform(D3DTS_TEXTURE0, &m);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, 0.06283186f);
    D3DXMatrixScaling(&m, 0.6f, 0.5f, 1);
    m = m * turn;
    // The shift is written after the product, so it is neither scaled nor turned.
    m(2, 0) = 0.3f, m(2, 1) = 0.7f;
    device_->SetTransform(D3DTS_TEXTURE1, &m);
    for (uint32_t stage = 0; stage < count; ++stage)
      device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  }

  // The fixed-function stages of a second layer (on its own coordinates) or of two scroll layers
  // of one texture.
  void SetStages(bool secondLayer, bool twoScrolls) {
    device_->SetTexture(0, texture_->texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Two scroll layers double the alpha product at each stage, clamped at one; colour is a plain
    // product in either case.
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP,
                                  twoScrolls ? D3DTOP_MODULATE2X : D3DTOP_MODULATE);
    // A single layer leaves stage 1 untouched and so relies on it being disabled already.
    if (!secondLayer && !twoScrolls) return;
    device_->SetTexture(1, (twoScrolls ? texture_ : layer_)->texture);
    // Two scroll layers share coordinate set 0 and differ only in their texture matrices; a second
    // layer has set 1 to itself.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, twoScrolls ? 0 : 1);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP,
                                  twoScrolls ? D3DTOP_MODULATE2X : D3DTOP_MODULATE);
  }

  // A negative technique draws with the device's own stages, any other through the effect. The
  // target is cleared first, so nothing of an earlier draw is left in the image returned.
  std::vector<D3DCOLOR> Draw(int32_t technique) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    if (technique >= 0) {
      // EXPECT, not ASSERT: an ASSERT can't leave a function that returns a value.
      EXPECT_EQ(BeginNormalMapTechnique(&holder_, technique), S_OK);
      EXPECT_EQ(SetNormalMapParameters(&holder_, texture_, nullptr, nullptr, nullptr, 0.06f, 0.02f,
                                       0.03f),
                S_OK);
    }
    device_->SetFVF(kFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(grid_.size() / 3),
                             grid_.data(), sizeof(Vertex));
    if (technique >= 0) EndNormalMapTechnique(&holder_);
    device_->EndScene();
    return headless_device::ReadBackBuffer(device_);
  }

  // The number of pixels differing by more than the tolerance in a channel, and the largest
  // difference.
  static std::pair<int, int> Compare(const std::vector<D3DCOLOR>& a, const std::vector<D3DCOLOR>& b,
                                     int tolerance) {
    // Channels are counted one by one and alpha is left out. With tolerance 2, 0xFF102030 against
    // 0xFF102433 differs by 3 in blue and 4 in green, giving {2, 4}.
    int count = 0, largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      for (int shift = 0; shift < 24; shift += 8) {
        const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                               static_cast<int>((b[i] >> shift) & 0xFF));
        largest = std::max(largest, d);
        if (d > tolerance) ++count;
      }
    return {count, largest};
  }

  NormalMapEffect holder_;
  D3DTexture* texture_ = nullptr;
  D3DTexture* layer_ = nullptr;
  std::vector<Vertex> grid_;
};

TEST_F(MaterialEffectPixels, DefaultMapsMatchTheFixedFunctionPath) {
  // The technique also picks the fixed-function set-up: 1 means two scroll layers. The scroll
  // count is the number of stages whose texture matrix is applied.
  struct Case {
    const char* name;
    int32_t technique;
    bool secondLayer;
    uint32_t scrolls;
  };
  const Case cases[] = {
      {"one_layer_scrolled", 0, false, 1},
      {"second_layer", 0, true, 0},
      {"two_scroll_layers", 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollStages(c.scrolls);
    SetStages(c.secondLayer, c.technique == 1);
    const std::vector<D3DCOLOR> fixed = Draw(-1);
    SavePicture(std::string("default_map_fixed_") + c.name + ".png");
    const std::vector<D3DCOLOR> effect = Draw(c.technique);
    SavePicture(std::string("default_map_effect_") + c.name + ".png");
    const auto [count, largest] = Compare(fixed, effect, 2);
    EXPECT_EQ(count, 0) << "largest difference " << largest;
    // Back to the default stages for the next case. Otherwise second_layer, which scrolls nothing,
    // would inherit the transform that one_layer_scrolled turned on at stage 0.
    for (uint32_t stage = 0; stage < 2; ++stage) {
      device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      device_->SetTexture(stage, nullptr);
    }
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  }
}

// Squares drawn per pixel in the tangent frame the field materials give a subset: the frame of
// each vertex from the coordinates' directions, then turned and swapped as the materials do.
class NormalMapPixels : public MaterialEffectPixels {
 protected:
  struct FramedVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float u, v;
    float tx, ty, tz;
    float bx, by, bz;
  };
  // The offsets repeat FramedVertex member by member: normal at 12, colour at 24, coordinates at
  // 28, tangent at 36, binormal at 48, 60 bytes in all. Mesh and draw calls both read vertices by
  // this table.
  static constexpr D3DVERTEXELEMENT9 kFramedLayout[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
      {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
      {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
      {0, 36, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
      {0, 48, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BINORMAL, 0},
      D3DDECL_END()};

  void SetUp() override {
    MaterialEffectPixels::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(device_->CreateVertexDeclaration(kFramedLayout, &declaration_), D3D_OK);
    // With both the state and the material's colour cleared, no highlight is added, whichever of
    // the two a technique reads.
    device_->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    D3DMATERIAL9 material{};
    device_->GetMaterial(&material);
    material.Specular = {0, 0, 0, 0};
    device_->SetMaterial(&material);
  }
  void TearDown() override {
    if (declaration_ != nullptr) declaration_->Release();
    device_->SetTexture(0, nullptr);
    MaterialEffectPixels::TearDown();
  }

  // A square of side 8 facing up with the coordinates 0 to `repeat` across it, its tangent frame
  // computed from them with wrapping.
  static std::vector<FramedVertex> Square(float repeat) {
    // The mesh serves only to compute the tangents; the finished vertices are copied out and it is
    // released.
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXCreateMesh(2, 4, 0, kFramedLayout, nullptr, &mesh), D3D_OK);
    if (mesh == nullptr) return {};
    FramedVertex corners[4] = {};
    // Each row is x, z, u, v. u grows with x, while v falls as z grows.
    const float place[4][4] = {
        {-4, -4, 0, repeat}, {-4, 4, 0, 0}, {4, 4, repeat, 0}, {4, -4, repeat, repeat}};
    for (int k = 0; k < 4; ++k) {
      corners[k].x = place[k][0], corners[k].z = place[k][1];
      corners[k].u = place[k][2], corners[k].v = place[k][3];
      corners[k].ny = 1;
      corners[k].colour = 0xFFE0C0A0;
    }
    // Created with no options, the mesh has 16-bit indices, so this array can be copied in byte
    // for byte.
    constexpr uint16_t kCorners[6] = {0, 1, 2, 0, 2, 3};
    void* data = nullptr;
    mesh->LockVertexBuffer(0, &data);
    std::memcpy(data, corners, sizeof corners);
    mesh->UnlockVertexBuffer();
    mesh->LockIndexBuffer(0, &data);
    std::memcpy(data, kCorners, sizeof kCorners);
    mesh->UnlockIndexBuffer();
    EXPECT_EQ(D3DXComputeTangent(mesh, 0, 0, 0, 1, nullptr), D3D_OK);
    FramedVertex framed[4];
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    std::memcpy(framed, data, sizeof framed);
    mesh->UnlockVertexBuffer();
    mesh->Release();
    std::vector<FramedVertex> square;
    for (const uint16_t corner : kCorners) {
      // Works on a copy, since corners 0 and 2 belong to both triangles and would otherwise have
      // their frame arranged twice.
      FramedVertex v = framed[corner];
      auto* normal = reinterpret_cast<D3DXVECTOR3*>(&v.nx);
      ArrangeTangentFrame(normal, reinterpret_cast<D3DXVECTOR3*>(&v.tx),
                          reinterpret_cast<D3DXVECTOR3*>(&v.bx));
      square.push_back(v);
    }
    return square;
  }

  // A one-level map whose texel (x, y) holds normal(x, y).
  template <typename Normal>
  static D3DTexture* NormalTexture(uint32_t side, Normal&& normal) {
    D3DTexture* map = nullptr;
    // The caller owns the returned texture and releases it; null means it could not be created.
    EXPECT_EQ(D3D_CreateTexture(&map, side, side, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), S_OK);
    if (map == nullptr) return nullptr;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(map->texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Maps -1 to 1 onto 0 to 255, so 0 becomes 128 and the flat normal (0, 0, 1) is stored as
    // 0xFF8080FF. A component outside that range would spill into the neighbouring channels.
    auto byte = [](float c) { return static_cast<D3DCOLOR>(std::lround((c * 0.5f + 0.5f) * 255)); };
    for (uint32_t y = 0; y < side; ++y)
      for (uint32_t x = 0; x < side; ++x) {
        const D3DXVECTOR3 n = normal(x, y);
        reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
            0xFF000000 | byte(n.x) << 16 | byte(n.y) << 8 | byte(n.z);
      }
    map->texture->UnlockRect(0);
    return map;
  }

  // Inside this fixture the name hides the free DrawSquare above. It draws an unindexed triangle
  // list and takes its layout from the declaration, not from a vertex format.
  std::vector<D3DCOLOR> DrawSquare(int32_t technique, D3DTexture* decal, D3DTexture* normalMap,
                                   const std::vector<FramedVertex>& square) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    EXPECT_EQ(BeginNormalMapTechnique(&holder_, technique), S_OK);
    SetNormalMapParameters(&holder_, decal, normalMap, nullptr, nullptr, 0.06f, 0.02f, 0.0f);
    device_->SetVertexDeclaration(declaration_);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(square.size() / 3),
                             square.data(), sizeof(FramedVertex));
    EndNormalMapTechnique(&holder_);
    device_->EndScene();
    return headless_device::ReadBackBuffer(device_);
  }

  IDirect3DVertexDeclaration9* declaration_ = nullptr;
};

// A flat normal map: each pixel lit with the normal map's normal looks as the square lit at its
// vertices does.
TEST_F(NormalMapPixels, AFlatNormalMapLightsAsTheVertexNormalDoes) {
  // (0, 0, 1) in the tangent frame is the vertex normal itself.
  D3DTexture* flat = NormalTexture(4, [](uint32_t, uint32_t) { return D3DXVECTOR3{0, 0, 1}; });
  ASSERT_NE(flat, nullptr);
  const std::vector<FramedVertex> square = Square(0.25f);
  device_->LightEnable(1, FALSE);  // one directional light: per pixel and per vertex agree
  device_->SetTexture(0, texture_->texture);
  // Technique 0 lights at the vertices and technique 2 at each pixel; vertices and textures are
  // the same for both.
  const std::vector<D3DCOLOR> perVertex = DrawSquare(0, texture_, flat, square);
  const std::vector<D3DCOLOR> perPixel = DrawSquare(2, texture_, flat, square);
  SavePicture("normal_map_flat.png");
  const auto [count, largest] = Compare(perVertex, perPixel, 2);
  EXPECT_EQ(count, 0) << "largest difference " << largest;
  flat->Release();
}

// Ridges across a white square that spans its texture once, as a box's side does, lit low from
// one side: the slopes facing the light are bright and those facing away dark.
TEST_F(NormalMapPixels, BumpsShowTheirLitAndShadedSides) {
  // (1, 1, 1) encodes to 0xFFFFFFFF, so the normal encoder also yields a white decal.
  D3DTexture* white = NormalTexture(1, [](uint32_t, uint32_t) { return D3DXVECTOR3{1, 1, 1}; });
  // The slopes change sign every two texels in x and y, giving four periods across the map. The z
  // part, the root of 0.28 or about 0.53, makes the normal unit length.
  D3DTexture* ridges = NormalTexture(16, [](uint32_t x, uint32_t y) {
    const float s = 0.6f;
    return D3DXVECTOR3{x % 4 < 2 ? s : -s, y % 4 < 2 ? s : -s, std::sqrt(1 - 2 * s * s)};
  });
  ASSERT_NE(white, nullptr);
  ASSERT_NE(ridges, nullptr);
  device_->LightEnable(1, FALSE);
  D3DLIGHT9 sun{};
  // The light is read back first so that only its direction changes. The new one comes in about 16
  // degrees above the horizon.
  device_->GetLight(0, &sun);
  sun.Direction = {1, -0.4f, 1};
  device_->SetLight(0, &sun);
  // Fog would pull bright and dark pixels towards its own colour and shrink the difference
  // measured below.
  device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
  for (const int32_t technique : {2, 3}) {
    SCOPED_TRACE(technique);
    const std::vector<D3DCOLOR> pixels = DrawSquare(technique, white, ridges, Square(1));
    SavePicture("normal_map_ridges_" + std::to_string(technique) + ".png");
    int darkest = 255, brightest = 0;
    for (const D3DCOLOR pixel : pixels) {
      const int green = static_cast<int>(pixel >> 8 & 0xFF);
      // Black pixels are left out before the minimum is taken; otherwise the background would make
      // the darkest value 0 and the check would prove little.
      if ((pixel & 0xFFFFFF) == 0) continue;  // the clear colour around the square
      darkest = std::min(darkest, green);
      brightest = std::max(brightest, green);
    }
    EXPECT_GT(brightest - darkest, 100) << "darkest " << darkest << ", brightest " << brightest;
  }
  white->Release();
  ridges->Release();
}

// Clip plane 0, kept in world space, cuts the grid at the same place in both paths: the half
// beyond it shows the clear colour.
TEST_F(MaterialEffectPixels, ClipPlaneZeroCutsTheSameGeometryInBothPaths) {
  SetStages(false, false);
  // A point is kept where -x + 0.5 is not negative: x = 0 gives 0.5 and stays, x = 1 gives -0.5
  // and is cut.
  const float keepLeft[4] = {-1, 0, 0, 0.5f};  // x <= 0.5 in the world
  device_->SetClipPlane(0, keepLeft);
  // The state is a bit mask, and bit 0 stands for plane 0.
  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
  const std::vector<D3DCOLOR> fixed = Draw(-1);
  const std::vector<D3DCOLOR> effect = Draw(0);
  SavePicture("default_map_clipped.png");
  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  // Drawn again without the plane, to show which pixels the grid would have filled.
  const std::vector<D3DCOLOR> whole = Draw(0);
  const auto [count, largest] = Compare(fixed, effect, 2);
  EXPECT_EQ(count, 0) << "largest difference " << largest;
  // Counts pixels that are black when clipped and coloured when whole. Without this, two images
  // that both ignored the plane would match and pass.
  int cut = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    if ((effect[i] & 0xFFFFFF) == 0 && (whole[i] & 0xFFFFFF) != 0) ++cut;
  EXPECT_GT(cut, 500) << "the plane cuts away part of the grid";
  device_->SetTexture(0, nullptr);
}

}  // namespace
