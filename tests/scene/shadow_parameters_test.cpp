// The shadow map and the material effect on the headless device, through an effect of our format
// written by the test: the casting and receiving passes' parameters read back, a focus that gives
// no projection, and "LightObj", "Material" and "vFog" as the material effect receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "media/device/d3d_effect.h"
#include "media/device/d3d_surface.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "platform/d3dx/d3dx_effect.h"
#include "scene/field/normal_map_effect.h"
#include "scene/field/shadow_map.h"
#include "tests/scene/field_device_fixture.h"

namespace {

// A program that takes every uniform and draws nothing.
class SilentProgram : public EffectProgram {
 public:
  // The tests read values back from the effect itself, so the program has no need to keep what it
  // is handed.
  void SetFloats(const std::string&, const float*, uint32_t) override {}
  void SetInts(const std::string&, const int32_t*, uint32_t) override {}
  void SetMatrix(const std::string&, const float*) override {}
};

// The same two empty passes go under every technique that WriteEffect writes.
constexpr const char* kPasses =
    "pass p0\nvertex\nvoid main() {}\nend\nfragment\nvoid main() {}\nend\n"
    "pass p1\nvertex\nvoid main() {}\nend\nfragment\nvoid main() {}\nend\n";

// Base of both fixtures below. It puts hooks in place of the shader compiler, so an effect file
// written by a test goes through the real loader while nothing has to compile. A derived fixture
// writes its file, loads it, sets lights and camera on the device, and its tests read the
// parameters back from the effect.
class ShadowParametersTest : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    // A skip in the base's SetUp returns only from that function, so each derived SetUp has to ask
    // again before it touches the device.
    if (IsSkipped()) return;
    EffectDeviceHooks hooks;
    hooks.compile = [](IDirect3DDevice9*, const std::string&, const std::string&, std::string*) {
      return std::unique_ptr<EffectProgram>(new SilentProgram);
    };
    hooks.use = [](IDirect3DDevice9*, EffectProgram*) {};
    SetEffectDeviceHooks(hooks);
  }
  void TearDown() override {
    // The hooks are set outside the fixture object, so they are emptied here or they would stay in
    // force for later tests.
    SetEffectDeviceHooks({});
    FieldDevice::TearDown();
  }
  // An effect file of the parameters and techniques, beside the program.
  std::string WriteEffect(const std::string& name, const std::string& parameters,
                          const std::vector<std::string>& techniques) {
    // The parameters must end with a line break, since the first "technique" is appended directly
    // after them.
    std::string text = "effect 1\n" + parameters;
    for (const std::string& technique : techniques)
      text += "technique " + technique + "\n" + kPasses;
    return Write(name, text);
  }
  D3DXMATRIX Matrix(ID3DXEffect* effect, const char* name) {
    D3DXMATRIX m;
    EXPECT_EQ(effect->GetMatrix(name, &m), S_OK) << name;
    return m;
  }
  float Float(ID3DXEffect* effect, const char* name) {
    float value = -1;
    EXPECT_EQ(effect->GetFloat(name, &value), S_OK) << name;
    return value;
  }
};

// Compares element by element within 1e-4, as the products expected by the tests may be rounded
// differently from those in the code. A failure names its row and column.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), 1e-4f) << r << "," << c;
}

// A 64 by 64 shadow map over a scene box 40 wide and 5 high, seen from above and behind. Tests
// change the light, camera or box from this working state to reach the cases that fail.
class ShadowMapTest : public ShadowParametersTest {
 protected:
  void SetUp() override {
    ShadowParametersTest::SetUp();
    if (IsSkipped()) return;
    const std::string path =
        WriteEffect("ShadowMap.fx",
                    "float4x4 mP\nfloat4x4 mWVP\nfloat4x4 mWV\nfloat4x4 mLVP\nfloat4x4 mTex0\n"
                    "texture SceneTex : 0\ntexture ShadowTex : 1\nfloat TexSize\nfloat Bias\n"
                    "float LightAmbient\n",
                    {"RenderShadowScene"});
    ASSERT_EQ(D3D_LoadEffect(&map_.effect, path.c_str()), S_OK);
    ASSERT_EQ(CreateShadowMap(&map_, 64, 64), S_OK);
    map_.sceneMin = D3DXVECTOR3{-20, 0, -20};
    map_.sceneMax = D3DXVECTOR3{20, 5, 20};
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    // The slant keeps the light well away from the view direction (0, -20, 30), because a light
    // along the view gives no projection.
    light.Direction = {0.3f, -1, 0.2f};
    SetShadowMapLight(&map_, light);
    PlaceCamera({0, 20, -30}, {0, 0, 0});
    D3DXMATRIX world;
    // The world matrix is not the identity, so a product that leaves it out shows up in the
    // comparisons.
    D3DXMatrixTranslation(&world, 1, 2, 3);
    D3D_SetTransform(D3DTS_WORLD, &world);
  }
  void TearDown() override {
    // The map's resources are released while the device still stands, before the base takes it
    // down.
    ReleaseShadowMap(&map_);
    ShadowParametersTest::TearDown();
  }
  SShadowMap map_;
};

TEST_F(ShadowMapTest, TheTextureIsASingleChannelFloatTargetNamedForTheShadow) {
  EXPECT_EQ(map_.texture->name, "SHADOWMAP");
  // Either width of float will do, since which one is created may depend on the device.
  EXPECT_TRUE(map_.texture->format == D3DFMT_R16F || map_.texture->format == D3DFMT_R32F);
  ASSERT_NE(map_.depth, nullptr);
  EXPECT_EQ(map_.depth->description.Width, 64u);
}

TEST_F(ShadowMapTest, TheCastAndReceivePassesHandTheEffectTheirMatrices) {
  // The calls nest: the scene encloses first the cast, then the receive, and each Begin that
  // succeeds is closed by its End before the next stage starts.
  ASSERT_EQ(BeginShadowScene(&map_), S_OK);
  EXPECT_TRUE(map_.sceneMax.y >= 20);  // the box grew to hold the eye
  ASSERT_EQ(BeginShadowCast(&map_), S_OK);
  ID3DXEffect* effect = map_.effect->effect;
  const D3DXMATRIX& world = TheD3DApplication->world;
  ASSERT_EQ(DrawShadowCaster(&map_, nullptr), S_OK);
  ExpectMatrixNear(Matrix(effect, "mP"), map_.lightProjection);
  // Vectors are rows in D3DX, so the matrices apply from left to right: world, the light's view,
  // the light's projection.
  ExpectMatrixNear(Matrix(effect, "mWVP"), world * map_.lightView * map_.lightProjection);
  // The origin, in view and in the scene, lands inside the light's clip box.
  D3DXVECTOR3 corner;
  const D3DXMATRIX lightMatrix = map_.lightView * map_.lightProjection;
  const D3DXVECTOR3 origin{0, 0, 0};
  D3DXVec3TransformCoord(&corner, &origin, &lightMatrix);
  // D3DXVec3TransformCoord divides by w, so x can be held directly against the clip range of -1 to
  // 1. The extra 0.001 allows for rounding.
  EXPECT_LE(std::fabs(corner.x), 1.001f);
  EXPECT_EQ(EndShadowCast(&map_), S_OK);
  // The cast draws into a target 64 wide, so the screen's own viewport has to be back before
  // anything else is drawn.
  EXPECT_EQ(TheD3DApplication->viewport.Width, field_test::kWidth);

  ASSERT_EQ(BeginShadowReceive(&map_), S_OK);
  ASSERT_EQ(DrawShadowReceiver(&map_, nullptr, 0.5f), S_OK);
  EXPECT_FLOAT_EQ(Float(effect, "TexSize"), 64);
  EXPECT_FLOAT_EQ(Float(effect, "Bias"), 0.01f);
  // The strength of 0.5 takes away 0.7 of itself: 1 - 0.35 = 0.65 of the light is left in shadow.
  EXPECT_FLOAT_EQ(Float(effect, "LightAmbient"), 1 - 0.7f * 0.5f);
  ExpectMatrixNear(Matrix(effect, "mLVP"), world * lightMatrix);
  ExpectMatrixNear(Matrix(effect, "mWV"), world * TheD3DApplication->view);
  // The same "mP" held the light's projection during the cast. The receiving pass must overwrite
  // it with the camera's.
  ExpectMatrixNear(Matrix(effect, "mP"), TheD3DApplication->projection);
  EXPECT_EQ(EndShadowReceive(&map_), S_OK);
  EXPECT_EQ(EndShadowScene(&map_), S_OK);
  EXPECT_EQ(ActiveEffect, nullptr);
}

TEST_F(ShadowMapTest, ALightAlongTheViewOrASceneOutOfViewGivesNoShadowAndTheStatesBack) {
  // Fog and culling get values that a failed Begin has to leave in place. Without them the test
  // could not tell restored states from states it never set.
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  D3DLIGHT9 light = map_.light;
  light.Direction = {0, -20, 30};  // the camera's own direction
  SetShadowMapLight(&map_, light);
  EXPECT_EQ(BeginShadowScene(&map_), E_FAIL);
  EXPECT_EQ(ActiveEffect, nullptr);
  uint32_t fog = 0, cull = 0;
  device_->GetRenderState(D3DRS_FOGENABLE, &fog);
  device_->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(fog, 1u);
  EXPECT_EQ(cull, static_cast<uint32_t>(D3DCULL_CW));

  // This light is not along the view, so the second failure comes from the scene's place alone.
  light.Direction = {0, -1, 0};
  SetShadowMapLight(&map_, light);
  // The eye at z = -30 looks towards smaller z, while the box lies between z = 0 and 20, wholly
  // behind it.
  PlaceCamera({0, 20, -30}, {0, 20, -60});  // looking away from the scene
  map_.sceneMin = D3DXVECTOR3{-20, 0, 0};
  EXPECT_EQ(BeginShadowScene(&map_), E_FAIL);
  SShadowMap bare;
  EXPECT_EQ(BeginShadowCast(&bare), E_FAIL);  // no texture
  EXPECT_EQ(BeginShadowReceive(&bare), E_FAIL);
}

// Loads the material effect and sets one enabled light of each kind, plus one that is off. The
// world is a quarter turn about y, so that a direction or position in object space differs visibly
// from the same one in world space.
class NormalMapTest : public ShadowParametersTest {
 protected:
  void SetUp() override {
    ShadowParametersTest::SetUp();
    if (IsSkipped()) return;
    // The raw sizes must equal the structures copied into them: 832 is eight D3DLIGHT9 of 104
    // bytes, 68 is one D3DMATERIAL9.
    const std::string path = WriteEffect(
        "NormalMap.fx",
        "float4x4 mWV\nfloat4 vEyePos\nfloat4 AmbientColor\nraw LightObj 832\nraw Material 68\n"
        "float4 LightSpecular\nfloat Power\nfloat4 vFog\ntexture DecaleTex : 0\nfloat4x4 mTex0\n"
        "float4x4 mTex1\ntexture NormalMap : 1\nfloat HeightScale\nbool ReflectEnable\n",
        {"DefaultMap", "DefaultMap2", "NormalMap", "ParallaxMap", "ReflectMap", "WaterMap",
         "UnderMap", "WaterUnderMap"});
    ASSERT_EQ(LoadNormalMapEffect(&holder_, path.c_str()), S_OK);
    PlaceCamera({0, 0, -10}, {0, 0, 0});
    D3DXMATRIX world;
    D3DXMatrixRotationY(&world, std::numbers::pi_v<float> / 2);
    D3D_SetTransform(D3DTS_WORLD, &world);
    SetLight(0, D3DLIGHT_DIRECTIONAL, true);
    SetLight(1, D3DLIGHT_POINT, true);
    SetLight(2, D3DLIGHT_SPOT, true);
    // This light is set but not enabled, so its slot has to come out as empty as the slots never
    // set.
    SetLight(3, D3DLIGHT_POINT, false);
  }
  // Every kind gets the same values, none of which is the number expected in a rewritten field.
  // What differs between the slots afterwards was therefore done by the effect's code.
  void SetLight(uint32_t index, D3DLIGHTTYPE type, bool enabled) {
    D3DLIGHT9 light{};
    light.Type = type;
    light.Diffuse = {0.5f, 0.25f, 0.125f, 1};
    light.Specular = {0.5f, 0.5f, 0.5f, 1};
    light.Position = {1, 2, 3};
    light.Direction = {1, 0, 0};
    light.Range = 50;
    light.Falloff = 2;
    light.Attenuation0 = 0.5f;
    light.Theta = 0.3f;
    light.Phi = 0.6f;
    device_->SetLight(index, &light);
    device_->LightEnable(index, enabled);
  }
  void TearDown() override {
    if (holder_.effect != nullptr) holder_.effect->Release();  // before the device goes
    holder_.effect = nullptr;
    ShadowParametersTest::TearDown();
  }
  std::vector<D3DLIGHT9> Lights() {
    // Eight elements fill exactly the 832 bytes asked for. Fewer would let GetValue write past the
    // end of the vector.
    std::vector<D3DLIGHT9> lights(8);
    EXPECT_EQ(holder_.effect->effect->GetValue("LightObj", lights.data(), 832), S_OK);
    return lights;
  }
  NormalMapEffect holder_;
};

TEST_F(NormalMapTest, LightObjCarriesEachLightsKindInObjectSpaceWithLightingOnAndOff) {
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  ASSERT_EQ(BeginNormalMapTechnique(&holder_, 2), S_OK);
  EXPECT_EQ(ActiveEffect, holder_.effect);
  ASSERT_EQ(
      SetNormalMapParameters(&holder_, nullptr, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f),
      S_OK);
  std::vector<D3DLIGHT9> lights = Lights();
  const D3DLIGHT9& directional = lights[0];
  // The direction goes through the inverse of the world matrix, which turns the model's +z into
  // the world's +x.
  EXPECT_NEAR(directional.Direction.z, 1, 1e-5f);  // +x turned a quarter about y: +z in the model
  EXPECT_EQ(directional.Position.x, 0);
  EXPECT_EQ(directional.Theta, 1);
  EXPECT_EQ(directional.Phi, 0);
  EXPECT_EQ(directional.Range, 0);
  EXPECT_EQ(directional.Attenuation0, 1);
  EXPECT_EQ(directional.Diffuse.r, 0.5f);
  const D3DLIGHT9& point = lights[1];
  // A point light's range of 50 is replaced by 1, while its attenuation of 0.5 is kept and its
  // direction cleared.
  EXPECT_EQ(point.Range, 1);
  EXPECT_EQ(point.Direction.x, 0);
  EXPECT_EQ(point.Theta, 0);
  EXPECT_EQ(point.Attenuation0, 0.5f);
  const D3DLIGHT9& spot = lights[2];
  // A spot light is the reverse: range, falloff and cone angle pass through unchanged, and the
  // attenuation becomes 1.
  EXPECT_EQ(spot.Range, 50);
  EXPECT_EQ(spot.Falloff, 2);
  EXPECT_EQ(spot.Attenuation0, 1);
  EXPECT_EQ(spot.Theta, 0.3f);
  // Slot 3 holds the light that is off, and 4 to 7 were never set. All five carry the same marker
  // type and no colour.
  for (size_t i = 3; i < 8; ++i) {
    EXPECT_EQ(static_cast<uint32_t>(lights[i].Type), 0x7FFFFFFFu) << i;
    EXPECT_EQ(lights[i].Diffuse.r, 0) << i;
  }
  EXPECT_EQ(EndNormalMapTechnique(&holder_), S_OK);
  EXPECT_EQ(ActiveEffect, nullptr);

  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // No technique is active now, yet the parameters can still be set and read, since the effect
  // keeps them between techniques.
  SetNormalMapParameters(&holder_, nullptr, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f);
  lights = Lights();
  // Theta and Phi are 0 and 1, the other way round from the directional light above, so an unlit
  // device can be told from a lit one.
  EXPECT_EQ(lights[0].Theta, 0);
  EXPECT_EQ(lights[0].Phi, 1);
  EXPECT_EQ(lights[0].Diffuse.g, 1);  // white while the device does not light
  EXPECT_EQ(lights[0].Specular.r, 0);
  D3DXVECTOR4 specular;
  holder_.effect->effect->GetVector("LightSpecular", &specular);
  EXPECT_EQ(specular.x, 0);
}

TEST_F(NormalMapTest, MaterialAmbientAndFogReachTheEffect) {
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF336699);
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  const float start = 100, end = 300;
  // Render states are 32-bit integers, and Direct3D expects the fog distances as the bits of a
  // float. A plain conversion would pass the integer 100, which read as a float is almost 0.
  device_->SetRenderState(D3DRS_FOGSTART, *reinterpret_cast<const uint32_t*>(&start));
  device_->SetRenderState(D3DRS_FOGEND, *reinterpret_cast<const uint32_t*>(&end));
  D3DMATERIAL9 material{};
  material.Specular = {0.25f, 0.5f, 0.75f, 1};
  material.Power = 12;
  device_->SetMaterial(&material);
  ASSERT_EQ(
      SetNormalMapParameters(&holder_, nullptr, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f),
      S_OK);
  ID3DXEffect* effect = holder_.effect->effect;
  D3DXVECTOR4 v;
  effect->GetVector("vFog", &v);
  // x is end / (end - start) = 300 / 200 and y is -1 / 200. So x + y * distance gives 1 at a
  // distance of 100 and 0 at 300.
  EXPECT_FLOAT_EQ(v.x, 1.5f);
  EXPECT_FLOAT_EQ(v.y, -0.005f);
  effect->GetVector("AmbientColor", &v);
  EXPECT_FLOAT_EQ(v.x, 0x33 / 255.0f);
  // The alpha byte of the ambient colour was 0xFF, but it is not passed on: w stays 0.
  EXPECT_FLOAT_EQ(v.w, 0);
  effect->GetVector("LightSpecular", &v);
  // This is the blue of the material's specular, not multiplied by the lights' 0.5.
  EXPECT_FLOAT_EQ(v.z, 0.75f);
  EXPECT_FLOAT_EQ(Float(effect, "Power"), 12);
  D3DMATERIAL9 read{};
  effect->GetValue("Material", &read, sizeof read);
  EXPECT_EQ(read.Power, 12);
  effect->GetVector("vEyePos", &v);
  EXPECT_NEAR(v.x, 10, 1e-4f);  // the eye at -10 on z, turned into the model's x
  // The last of the three numbers given to SetNormalMapParameters arrives as the height scale.
  EXPECT_FLOAT_EQ(Float(effect, "HeightScale"), 0.03f);

  device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
  SetNormalMapParameters(&holder_, nullptr, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f);
  effect->GetVector("vFog", &v);
  // The start and end distances are still set on the device, so it is the fog switch alone that
  // brings the 1.5 down to 0.
  EXPECT_EQ(v.x, 0);
}

}  // namespace
