// The field passes on the headless device: the reflection and under-water images, the glare in its
// radial and star forms, the @clip/@poket stencil window, the hook's codes and its stop, targets by
// the settings, an effect that does not load, and a device lost and reset. Pictures go to
// artefacts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/launch_settings.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "scene/field/draw_field_map.h"
#include "scene/field/field_background.h"
#include "scene/field/field_pass_plan.h"
#include "scene/field/field_scene_state.h"
#include "tests/scene/field_device_fixture.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using field_test::FirstRecords;
using field_test::MeshFrame;
using field_test::Near;

constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// The quads of a mesh frame turned to face down.
std::string FacingDown(std::string frame) {
  // Swapping the last two indices of a triangle reverses its winding, and so the side that culling
  // keeps. Only the first match of each pattern is replaced, which is enough for the one-quad
  // frames passed here; a pattern that is not found leaves the text as it was.
  for (const auto& [up, down] : {std::pair{"3;0,1,2;", "3;0,2,1;"}, {"3;0,2,3;", "3;0,3,2;"}}) {
    const size_t at = frame.find(up);
    if (at != std::string::npos) frame.replace(at, std::strlen(up), down);
  }
  return frame;
}

class FieldPassesTest : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the device is used.
    if (IsSkipped()) return;
    // Both records are globals that tests change, so they are copied here and put back in
    // TearDown; otherwise one test's glare or reduction would carry over into the next.
    keptSettings_ = Settings;
    keptLaunch_ = LaunchSettings;
    // The record's caps, as choosing the device fills them: the shader passes need them.
    device_->GetDeviceCaps(&TheD3DApplication->caps);
    // With full white ambient light a material shows its own colour, so pixels can be compared
    // with the plain constants above.
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    environment_.bgColor = kBlack;
  }
  void TearDown() override {
    FieldDevice::TearDown();
    Settings = keptSettings_;
    LaunchSettings = keptLaunch_;
    // Takes away the broken effect that the shadow compile test writes, so that no later test
    // loads it. When the folder does not exist, remove_all does nothing.
    std::filesystem::remove_all(platform::ToDiskPath(platform::GetProgramFolder() + "shader"));
  }

  // Runs all the passes of one frame. The mirror, the feature bits and environment_ are read
  // during the call, so a test sets them first.
  void DrawField() {
    device_->BeginScene();
    DrawFieldMap(&environment_, nullptr, nullptr);
    device_->EndScene();
  }
  // A level mirror at height 0.
  static void SetLevelWater() {
    // The plane's coefficients 0, 1, 0, 0 mean y = 0, in agreement with the normal and the two
    // points. Top and bottom share one height, so the water has no thickness and a model is either
    // above or below it.
    MirrorState.normal = D3DXVECTOR3{0, 1, 0};
    MirrorState.top = MirrorState.bottom = D3DXVECTOR3{0, 0, 0};
    MirrorState.plane = D3DXPLANE{0, 1, 0, 0};
  }
  // Gives back an empty vector when the slot holds no target, so callers check the size before
  // they count pixels. The picture is named after the target, and a later read of the same target
  // overwrites it.
  std::vector<D3DCOLOR> TargetPixels(EFieldTarget slot) {
    D3DTexture* target = FieldTarget(slot);
    if (target == nullptr) return {};
    IDirect3DSurface9* surface = nullptr;
    target->texture->GetSurfaceLevel(0, &surface);
    std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device_, surface);
    const std::string path = std::string(CORVALIS_ARTEFACT_DIR) + "/" + target->name + ".png";
    std::filesystem::create_directories(CORVALIS_ARTEFACT_DIR);
    D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, surface, nullptr, nullptr);
    // GetSurfaceLevel added a reference. If it were kept, the render target would stay alive and a
    // later device Reset would fail.
    surface->Release();
    return pixels;
  }
  static size_t CountNear(const std::vector<D3DCOLOR>& pixels, D3DCOLOR colour) {
    size_t count = 0;
    // The alpha is forced to opaque first, because a target's alpha may hold anything and only the
    // colour matters here.
    for (const D3DCOLOR p : pixels) count += Near(p | 0xFF000000, colour, 24) ? 1 : 0;
    return count;
  }
  // A flat background of black with a white box at columns 120 to 200 and rows 70 to 110.
  void SetWhiteBoxBackground() {
    // One texel covers 10 x 10 pixels of the 320 x 180 back buffer: texels 12 to 19 become columns
    // 120 to 200, and texels 7 to 10 become rows 70 to 110.
    SetPaintedImage(FIELD_TARGET_BACKGROUND, 32, 18, [](uint32_t x, uint32_t y) {
      return (x >= 12 && x < 20 && y >= 7 && y < 11) ? kWhite : kBlack;
    });
    environment_.bgForm = BG_FLAT;
    // The background colour tints the picture, so the black set in SetUp would turn the white box
    // black.
    environment_.bgColor = kWhite;
    // Point sampling keeps the box's edges sharp; linear filtering would smear grey across them.
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  }

  SFieldEnv environment_;
  MainSettings keptSettings_;
  LaunchSettingsRecord keptLaunch_;
};

TEST_F(FieldPassesTest, ThePropAndTheSkyShowInTheReflectionAndWhatLiesBelowDoesNot) {
  PlaceCamera({0, 4, -6}, {0, 0, 0});
  // The mirrored view looks up from under the water, so it sees the prop's lower side. A quad
  // facing up would be culled there.
  LoadModel("prop.x", FacingDown(MeshFrame("Prop", {{0, 2, 0, 0}}, 1, {kRed})));
  LoadModel("bed.x", MeshFrame("Bed", {{0, -1, 0, 0}}, 1, {kGreen}));
  SetPaintedImage(FIELD_TARGET_SKY, 4, 4, [](uint32_t, uint32_t) { return kBlue; });
  SetLevelWater();
  FieldFeatureMask |= kFeatureReflect | kFeatureSky;
  DrawField();
  const std::vector<D3DCOLOR> reflection = TargetPixels(FIELD_TARGET_REFLECT);
  ASSERT_EQ(reflection.size(), 64u * 64u) << "a quarter of the 256 base at level 1";
  // The lower bounds are loose, so that small changes in rasterising do not matter, while the
  // count of green has to be exactly zero: a single pixel would mean that the clip plane leaks.
  EXPECT_GT(CountNear(reflection, kRed), 10u);
  EXPECT_GT(CountNear(reflection, kBlue), 500u) << "the sky quad above the water";
  EXPECT_EQ(CountNear(reflection, kGreen), 0u) << "the clip plane cuts what lies below";
  SavePicture("field_reflection_scene.png");
  // Rules out that green is missing from the reflection merely because the bed was not drawn at
  // all.
  EXPECT_TRUE(Near(PixelAt({0, -1, 0}), kGreen)) << "the scene itself still shows the bed";
}

TEST_F(FieldPassesTest, TheUnderWaterImageHoldsOnlyWhatLiesBelowTheWatersTop) {
  PlaceCamera({0, 4, -6}, {0, 0, 0});
  // This quad faces up towards a camera above it, so without the cut at the water's top it would
  // show. Its absence is therefore not the work of culling.
  LoadModel("above.x", MeshFrame("Above", {{0, 1, 0, 0}}, 1, {kRed}));
  LoadModel("below.x", MeshFrame("Below", {{0, -1, 0, 0}}, 1, {kBlue}));
  SetLevelWater();
  FieldFeatureMask |= kFeatureUnder;
  DrawField();
  const std::vector<D3DCOLOR> under = TargetPixels(FIELD_TARGET_UNDER);
  ASSERT_EQ(under.size(), 128u * 128u);
  EXPECT_GT(CountNear(under, kBlue), 100u);
  EXPECT_EQ(CountNear(under, kRed), 0u);
  EXPECT_GT(CountNear(under, kWhite), 100u) << "cleared to white";
}

TEST_F(FieldPassesTest, GlareGrowsAboutTheCentreWithOneDirectionAndStreaksWithTwo) {
  SetWhiteBoxBackground();
  // One step of length 0.5 scales the box by 1.5 about the centre (160, 90): the half-width of 40
  // becomes 60 and ends at column 220, the half-height of 20 becomes 30 and ends at row 120. The
  // probes at column 210 and row 140 lie on either side of those limits.
  environment_.glareSteps = 1;
  environment_.glareLength = 0.5f;
  environment_.glareIntensity = 1;
  struct Case {
    int32_t directions;
    const char* picture;
    bool besideLit, belowLit;
  };
  // Radial: the box grown by half about the centre reaches column 210 but not row 140. Star with
  // two directions: streaked down (rows 105 to 165) and up, never sideways.
  for (const Case& c : {Case{1, "field_glare_radial.png", true, false},
                        Case{2, "field_glare_star.png", false, true}}) {
    environment_.glareDirections = c.directions;
    FieldFeatureMask |= kFeatureGlare;
    DrawField();
    SavePicture(c.picture);
    EXPECT_TRUE(Near(Pixel(160, 90), kWhite, 40)) << c.picture;
    // Compared with exact black, so that even the faintest glare counts as lit.
    EXPECT_EQ(Pixel(210, 90) != kBlack, c.besideLit) << c.picture << std::hex << Pixel(210, 90);
    EXPECT_EQ(Pixel(160, 140) != kBlack, c.belowLit) << c.picture << std::hex << Pixel(160, 140);
    EXPECT_TRUE(Near(Pixel(20, 20), kBlack)) << c.picture;
  }
}

TEST_F(FieldPassesTest, GlareCountsOfZeroOrGlareSwitchedOffDrawStraightToTheBackBuffer) {
  SetWhiteBoxBackground();
  environment_.glareIntensity = 1;
  struct Case {
    int32_t directions, steps, glareEnable;
  };
  // Each case turns off one of the three conditions and leaves the other two at working values, so
  // that each is shown to be enough by itself.
  for (const Case& c : {Case{0, 2, 1}, Case{4, 0, 1}, Case{4, 2, 0}}) {
    environment_.glareDirections = c.directions;
    environment_.glareSteps = c.steps;
    Settings.GlareEnable = c.glareEnable;
    FieldFeatureMask |= kFeatureGlare;
    DrawField();
    // The scene gets a target of its own only as the source for the glare; with no glare to draw,
    // neither target may exist.
    EXPECT_EQ(FieldTarget(FIELD_TARGET_SCENE), nullptr) << c.directions << c.steps;
    EXPECT_EQ(FieldTarget(FIELD_TARGET_GLARE), nullptr);
    EXPECT_TRUE(Near(Pixel(160, 90), kWhite)) << "the box, untinted";
    EXPECT_TRUE(Near(Pixel(210, 90), kBlack)) << "no glare beside it";
  }
}

TEST_F(FieldPassesTest, PoketSubsetsShowOnlyInsideTheClipWindow) {
  PlaceCamera({0, 6, -0.5f}, {0, 0, 0});
  // The window lies at height 0.5, nearer to the camera than the wall at height 0. Red seen
  // through it therefore also shows that the window does not hide the wall by its depth.
  CModel* window = LoadModel("window.x", MeshFrame("Window", {{0, 0.5f, 0, 0}}, 1, {kGreen}));
  CModel* wall =
      LoadModel("wall.x", MeshFrame("Wall", {{-1.5f, 0, 0, 0}, {1.5f, 0, 0, 0}}, 1, {kRed}));
  FirstRecords(window)[0].flags = MEF_CLIP;
  FirstRecords(wall)[0].flags = MEF_POKET;
  FieldFeatureMask |= kFeatureClip | kFeaturePoket;
  DrawField();
  SavePicture("field_stencil_window.png");
  // The window spans x -1 to 1, the two wall pieces -2.5 to -0.5 and 0.5 to 2.5.
  EXPECT_TRUE(Near(PixelAt({-0.75f, 0, 0}), kRed)) << "the wall through the window";
  EXPECT_TRUE(Near(PixelAt({0.75f, 0, 0}), kRed));
  // This point falls in the gap between the two wall pieces, where only the window covers the
  // ground, so any colour here would be the window's own.
  EXPECT_TRUE(Near(PixelAt({0, 0, 0}), kBlack)) << "the window itself leaves no colour";
  EXPECT_TRUE(Near(PixelAt({-2, 0, 0}), kBlack)) << "the wall outside it";
  EXPECT_TRUE(Near(PixelAt({2, 0, 0}), kBlack));
}

// Draws as the field materials do in the shadow sub-passes: casters into the shadow map, receivers
// multiplied by the light reaching them, and the plain draw otherwise.
int32_t ShadowingDraw(CModel*, D3DObjFrame*, D3DObjMeshContainer* container, SSubsetDraw* record) {
  SShadowMap* shadow = TheShadowMap.Get();
  if ((FieldPassFlags & 0x10000000) != 0) {
    // Returning 1 without drawing reports the subset as handled, so one that casts nothing stays
    // out of the shadow map instead of getting the plain draw.
    if ((record->flags & MEF_CASTER) == 0) return 1;
    DrawShadowCaster(shadow, nullptr);
  } else if ((FieldPassFlags & 0x20000000) != 0) {
    if ((record->flags & MEF_RECEIVER) == 0) return 1;
    DrawShadowReceiver(shadow, nullptr, 1);
  } else {
    return 0;
  }
  // DrawSubset uses whatever state the device is in, so it has to follow the caster or receiver
  // set-up above.
  container->MeshData.pMesh->DrawSubset(record->index);
  return 1;
}

TEST_F(FieldPassesTest, APostsShadowDarkensTheGroundByTheEnvironmentsStrength) {
  scene_test::MountSamplePack();  // the shipped shadow effect
  // The line of sight to the shadow at z 0.3 passes height 3 at about z -2.8, clear of the post,
  // which spans z -1 to 1. The pixel read is thus the ground's and not the red post's.
  PlaceCamera({0, 15, -15}, {0, 0, 0});
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  light.Direction = {0, -1, 0.1f};
  device_->SetLight(0, &light);
  device_->LightEnable(0, TRUE);
  std::vector<field_test::Quad> tiles;
  // Five by five quads two units apart cover -5 to 5 in x and z, leaving lit ground well away from
  // the shadow.
  for (float x = -4; x <= 4; x += 2)
    for (float z = -4; z <= 4; z += 2) tiles.push_back({x, 0, z, 0});
  auto* ground = new CFieldMap;
  ASSERT_NE(
      CFieldMap::Load(
          ground, Write("ground.x", field_test::ModelText(MeshFrame("Ground", tiles, 1))).c_str(),
          nullptr, nullptr, false),
      nullptr);
  CModel* post = LoadModel("post.x", MeshFrame("Post", {{0, 3, 0, 0}}, 1, {kRed}));
  for (CModel* model : {ground->model, post}) {
    SSubsetDraw& record = FirstRecords(model)[0];
    record.material = std::make_unique<SFieldMaterialExtend>();
    record.draw = ShadowingDraw;
  }
  // A strength of 0.5 leaves half the light: 255 x 0.5 is about 128, the 0x80 expected in the
  // shadow.
  environment_.shadowMapStrength = 0.5f;
  environment_.shadowMapBias = 0.005f;
  DrawField();
  SavePicture("field_shadow.png");
  ASSERT_NE(TheShadowMap.Get(), nullptr);
  // The light leans 0.1 towards +z: the post's shadow lies 0.3 further than the post.
  EXPECT_TRUE(Near(PixelAt({0, 0, 0.3f}), 0xFF808080, 4)) << std::hex << PixelAt({0, 0, 0.3f});
  // A second point inside the shadow, which spans x -1 to 1 and z -0.7 to 1.3.
  EXPECT_TRUE(Near(PixelAt({-0.5f, 0, 0.8f}), 0xFF808080, 4));
  EXPECT_TRUE(Near(PixelAt({4, 0, -4}), kWhite, 4)) << "lit ground";
  ground->Release();
  scene_test::UnmountSamplePack();
}

struct SHookCall {
  int32_t code;
  uint32_t flags;
  bool map;
};
// RecordHook gets no context argument, so its record and its stopping code are globals; a test has
// to set both before it draws.
std::vector<SHookCall> HookCalls;
int32_t StopAtCode = -1;

bool RecordHook(int32_t code, uint32_t flags, CFieldMap* map) {
  // Recorded before the stop is decided, so the call that stops a pass is in the list too.
  HookCalls.push_back({code, flags, map != nullptr});
  return code != StopAtCode;
}

TEST_F(FieldPassesTest, TheHookIsCalledAtItsCodesInEachPassAndOnceAfterTheField) {
  auto* map = new CFieldMap;
  LoadModel("prop.x", MeshFrame("Prop", {{0, 0, 0, 0}}, 1));
  SetLevelWater();
  FieldFeatureMask |= kFeatureReflect;
  FieldDrawHook = RecordHook;
  HookCalls.clear();
  StopAtCode = -1;
  DrawField();
  std::vector<int32_t> codes;
  std::vector<uint32_t> flags;
  for (const SHookCall& call : HookCalls) {
    codes.push_back(call.code);
    flags.push_back(call.flags);
  }
  // Seven codes for the reflection pass, the same seven for the scene, then 5 once for the frame.
  // Comparing whole lists fixes the order and the number of calls as well as the codes; the flags
  // tell the passes apart, 0x20 in the reflection and 0 in the scene.
  EXPECT_EQ(codes, (std::vector<int32_t>{32, 0, 10, 4, 1, 6, 3, 32, 0, 10, 4, 1, 6, 3, 5}));
  EXPECT_EQ(flags, (std::vector<uint32_t>{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0, 0, 0, 0, 0,
                                          0, 0, 0}));
  EXPECT_TRUE(HookCalls.front().map);
  EXPECT_FALSE(HookCalls.back().map);
  map->Release();
}

TEST_F(FieldPassesTest, AHookStoppingAtCodeZeroLeavesTheStatesOfThatPoint) {
  LoadModel("prop.x", MeshFrame("Prop", {{0, 0, 0, 0}}, 1));
  FieldDrawHook = RecordHook;
  HookCalls.clear();
  StopAtCode = 0;
  // Set to a value the test can recognise, so that reading it back shows whether the pass got as
  // far as changing the filters.
  device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  DrawField();
  // The stop ends the pass after its second call, yet code 5 still follows, because it belongs to
  // the frame and not to the pass.
  ASSERT_EQ(HookCalls.size(), 3u);
  EXPECT_EQ(HookCalls[1].code, 0);
  EXPECT_EQ(HookCalls[2].code, 5);
  uint32_t value = 0;
  device_->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, D3DCULL_CCW);
  device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u) << "blending not yet switched on for the sorted groups";
  device_->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, D3DBLEND_ZERO);
  device_->GetRenderState(D3DRS_ALPHATESTENABLE, &value);
  EXPECT_EQ(value, 1u);
  device_->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, D3DTEXF_ANISOTROPIC) << "filters not reduced";
  StopAtCode = -1;
}

TEST_F(FieldPassesTest, TargetsFollowTheSettings) {
  SetLevelWater();
  environment_.glareDirections = 4;
  environment_.glareSteps = 2;
  struct Case {
    int32_t bump, level, reduce;
    uint32_t reflect, under, glare;
  };
  // The 256 base gives 256 / 4 = 64, twice that for under-water, and 256 / 8 = 32 for the glare;
  // reduce 1 halves all three. The last two rows take away the reflection by different routes,
  // bump mapping off and level 0, and the glare is unaffected by either.
  const Case cases[] = {
      {1, 1, 0, 64, 128, 32},  // a 256 base on the 320 x 180 device
      {1, 1, 1, 32, 64, 16},
      {0, 2, 0, 0, 0, 32},  // no bump mapping: no reflection, no under-water
      {1, 0, 0, 0, 0, 32},
  };
  // The rounds share one device, so targets left by the round before have to be resized or dropped
  // by the next draw.
  for (const Case& c : cases) {
    Settings.BumpEnable = c.bump;
    Settings.ReflectLevel = c.level;
    LaunchSettings.FieldReduce = c.reduce;
    // Set again in each round, so that no case depends on what the last draw left in the mask.
    FieldFeatureMask |= kFeatureReflect | kFeatureUnder | kFeatureGlare;
    DrawField();
    const auto side = [](EFieldTarget slot) {
      const D3DTexture* target = FieldTarget(slot);
      return target != nullptr ? target->width : 0u;
    };
    EXPECT_EQ(side(FIELD_TARGET_REFLECT), c.reflect) << c.bump << c.level << c.reduce;
    EXPECT_EQ(side(FIELD_TARGET_UNDER), c.under) << c.bump << c.level << c.reduce;
    EXPECT_EQ(side(FIELD_TARGET_GLARE), c.glare) << c.bump << c.level << c.reduce;
    // The scene's own target keeps the back buffer's width whatever the reduction.
    EXPECT_EQ(side(FIELD_TARGET_SCENE), field_test::kWidth);
  }
}

TEST_F(FieldPassesTest, AShadowEffectThatDoesNotCompileDropsTheShadowAndTheFieldStillShows) {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  const std::string folder = platform::GetProgramFolder() + "shader";
  std::filesystem::create_directories(platform::ToDiskPath(folder));
  // The effect's text breaks off after its opening brace. The temporary stream closes at the end
  // of this statement, so the file is complete before the draw reads it.
  std::ofstream(platform::ToDiskPath(folder + "\\ShadowMap.fx")) << "technique {";
  PlaceCamera({0, 4, -4}, {0, 0, 0});
  LoadModel("ground.x", MeshFrame("Ground", {{0, 0, 0, 0}}, 1, {kGreen}));
  environment_.shadowMapStrength = 0.5f;
  // The second frame asks for the shadow again after the failure, and has to drop it again just as
  // quietly.
  for (int frame = 0; frame < 2; ++frame) {
    FieldFeatureMask |= kFeatureShadowCast | kFeatureShadowReceive;  // as a field load adds them
    DrawField();
    EXPECT_EQ(FieldFeatureMask & (kFeatureShadowCast | kFeatureShadowReceive), 0u);
    EXPECT_EQ(TheShadowMap.Get(), nullptr);
  }
  EXPECT_TRUE(Near(PixelAt({0, 0, 0}), kGreen));
}

TEST_F(FieldPassesTest, AfterTheDeviceIsLostAndResetTheNextFrameDrawsTheSameField) {
  PlaceCamera({0, 4, -6}, {0, 0, 0});
  LoadModel("prop.x", FacingDown(MeshFrame("Prop", {{0, 2, 0, 0}}, 1, {kRed})));
  LoadModel("bed.x", MeshFrame("Bed", {{0, -1, 0, 0}}, 1, {kGreen}));
  SetLevelWater();
  environment_.glareDirections = 4;
  environment_.glareSteps = 2;
  environment_.glareLength = 0.05f;
  environment_.glareIntensity = 0.3f;
  FieldFeatureMask |= kFeatureReflect | kFeatureUnder | kFeatureGlare;
  DrawField();
  SavePicture("field_before_reset.png");
  const std::vector<D3DCOLOR> before = TargetPixels(FIELD_TARGET_SCENE);

  SetDeviceCooperativeLevelForTest(D3DERR_DEVICELOST);
  // While the device is still lost, Reset has to report that and not pretend success; the next
  // call, with the device ready, has to succeed.
  EXPECT_EQ(TheD3DApplication->Reset(nullptr), D3DERR_DEVICELOST);
  SetDeviceCooperativeLevelForTest(D3D_OK);
  ASSERT_EQ(TheD3DApplication->Reset(nullptr), D3D_OK);
  // A Reset puts render states back to their defaults, and the default ambient is black, so the
  // lighting from SetUp has to be set again for the pictures to match.
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  // No model or target is set up again by the test, so whatever the reset took has to be restored
  // by the reset itself or by this draw.
  DrawField();
  SavePicture("field_after_reset.png");
  const std::vector<D3DCOLOR> after = TargetPixels(FIELD_TARGET_SCENE);
  ASSERT_EQ(after.size(), before.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += Near(before[i], after[i], 2) ? 0 : 1;
  EXPECT_EQ(differing, 0u);
  // Two blank or empty pictures would also agree with each other; the bed's green shows that the
  // field was really drawn.
  EXPECT_GT(CountNear(after, kGreen), 100u);
}

}  // namespace
