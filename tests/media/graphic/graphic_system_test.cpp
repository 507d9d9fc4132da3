// The game mode's render context: nested passes that save and restore the state block once, the
// letterbox bars, the blend presets and the default scene records.
#include "media/graphic/graphic_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/launch_settings.h"
#include "graphic_device_fixture.h"
#include "media/device/virtual_screen.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/render_guards.h"
#include "media/graphic/scene_defaults.h"

namespace {

using namespace orvane::graphic;
using graphic_test::GraphicDevice;

// The tests put a system_t through begin and end on the headless device and judge it by snapshots,
// single state reads or pixels taken around the passes. DisturbTheDevice first moves the device
// away from the values a pass sets, so that both the setting and the restoring show. The letterbox
// follows the global launch settings and not the device size, so the bars test changes them here,
// updating the virtual screen after both fields are written, before it makes its system_t. Tests
// of the constructor's errors and of the scene defaults do without the fixture.
void UseScreenSize(int32_t width, int32_t height) {
  LaunchSettings.ScreenWidth = width;
  LaunchSettings.ScreenHeight = height;
  screen().update();
}

class GraphicSystem : public GraphicDevice {
 protected:
  void TearDown() override {
    // The launch settings are global and outlive the test. They go back to 1024 x 576, a size
    // without bars, so that the 64 x 48 of the bars test does not reach the next one.
    UseScreenSize(1024, 576);
    GraphicDevice::TearDown();
  }
  uint32_t Render(D3DRENDERSTATETYPE state) {
    // If the device refuses the read and leaves this value alone, it matches none of the expected
    // ones, whereas a zero could pass for a real state.
    uint32_t value = 0xDEADBEEF;
    device_->GetRenderState(state, &value);
    return value;
  }
  // Values a mode's drawing code would not expect, so that a restore to defaults shows.
  void DisturbTheDevice(IDirect3DTexture9* texture) {
    // These differ from what a pass sets: lighting 1 against 0, culling off against CCW, the blend
    // operation MAX against ADD, and the colour operation of stage 1 is 4 against 1.
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_MAX);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, 3);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, 4);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {0.25f, 0.5f, 0.75f, 1};
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
    D3DMATERIAL9 material{};
    material.Power = 8;
    device_->SetMaterial(&material);
    // The device now refers to the texture, so a test unbinds it before its own last Release.
    device_->SetTexture(0, texture);
    device_->SetFVF(0x142);
  }
};

TEST(GraphicSystemMaking, NeedsADeviceRecordWithADevice) {
  // Turns the constructor's outcome into text, so that one comparison checks both that it threw
  // and why.
  const auto message = [] {
    try {
      system_t system(nullptr);
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("no exception");
  };
  // Removes any record an earlier test left. The next step makes a record that has no device yet,
  // which leads to the second message.
  D3D_DestroyApplication();
  EXPECT_EQ(message(), "D3dapp is empty.");
  ASSERT_EQ(D3D_CreateApplication(), 1);
  EXPECT_EQ(message(), "D3dapp->Device is empty.");
  // Construction failed twice by now, and neither attempt may leave itself registered as the
  // current system.
  EXPECT_EQ(current_system(), nullptr);
  D3D_DestroyApplication();
}

TEST_F(GraphicSystem, NestedPassesSaveAndRestoreOnce) {
  IDirect3DTexture9* texture = SolidTexture(0xFF102030);
  DisturbTheDevice(texture);
  const auto before = Snapshot();
  int owner = 0;
  {
    // The inner scope destroys the system before the second snapshot, which also lets the test see
    // current_system() return to null.
    system_t system(&owner);
    EXPECT_EQ(current_system(), &system);
    EXPECT_EQ(system.owner(), &owner);
    EXPECT_EQ(system.transform.first, identity_matrix());

    ASSERT_TRUE(system.begin(0));
    EXPECT_EQ(Render(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(Render(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
    EXPECT_EQ(Render(D3DRS_BLENDOP), static_cast<uint32_t>(D3DBLENDOP_ADD));
    // Render states are 32-bit integers, so a float state travels as its bit pattern: 1.0f reads
    // back as 0x3F800000.
    EXPECT_EQ(Render(D3DRS_FOGEND), std::bit_cast<uint32_t>(1.0f));
    uint32_t colourOp0 = 0, colourOp1 = 0, address = 0;
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp0);
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &colourOp1);
    device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &address);
    EXPECT_EQ(colourOp0, 4u);
    EXPECT_EQ(colourOp1, 1u);
    EXPECT_EQ(address, 1u);
    // Starts as TRUE so that the expected FALSE has to come from the device. The texture pointer
    // below starts as non-null for the same reason.
    BOOL enable = TRUE;
    device_->GetLightEnable(0, &enable);
    EXPECT_EQ(enable, FALSE);
    D3DMATERIAL9 material{};
    device_->GetMaterial(&material);
    EXPECT_EQ(material.Diffuse.r, 1.0f);
    IDirect3DBaseTexture9* bound = texture;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(D3DXMATRIX(TheD3DApplication->view), D3DXMATRIX(*scene_defaults().view_matrix));

    // Inner passes neither set nor restore anything.
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    // Nesting goes from 1 to 2. Lighting was just changed from the pass's 0 to 1, so if the inner
    // begin applied the defaults again, it would read 0 here.
    ASSERT_TRUE(system.begin(0));
    EXPECT_EQ(Render(D3DRS_LIGHTING), 1u);
    system.end();
    EXPECT_EQ(Render(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(system.nesting(), 1);
    // This end takes the count from 1 to 0, so it is the one that puts the saved state back.
    system.end();
    EXPECT_EQ(system.nesting(), 0);
    EXPECT_FALSE(system.device_state().applied());
  }
  EXPECT_EQ(current_system(), nullptr);
  const auto after = Snapshot();
  // The pass sets its own view and projection: only the transforms differ from before.
  auto withoutCamera = [](std::map<std::string, uint64_t> state) {
    // The names carry the transform's number, 2 for the view and 3 for the projection. The bracket
    // matters: without it "transform2" would also match the world matrix, "transform256[", and
    // drop it from the comparison.
    std::erase_if(state, [](const auto& entry) {
      return entry.first.rfind("transform2[", 0) == 0 || entry.first.rfind("transform3[", 0) == 0;
    });
    return state;
  };
  EXPECT_EQ(withoutCamera(after), withoutCamera(before));
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GraphicSystem, AFullDrawStepLeavesEveryStateAsItFoundIt) {
  IDirect3DTexture9* texture = SolidTexture(0xFFFFFFFF);
  DisturbTheDevice(texture);
  // One system serves both passes, so the second shows that its saved state can be taken and put
  // back again.
  system_t system(nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    // Taken anew for each pass, because the first one leaves its own view and projection behind.
    const auto before = Snapshot();
    system.begin(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    {
      // Declared first and so destroyed last: the sprite, texture and vertex format guards put
      // their states back before the pass ends and restores the outer ones.
      system_end_guard_t ending(system);
      {
        scene_state_backup_t scene;
        device_->SetRenderState(D3DRS_ZENABLE, 1);
        device_->SetRenderState(D3DRS_FOGCOLOR, 0x123456);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
        device_->LightEnable(0, TRUE);
        // Preset 6 is a reverse subtraction. Its scope closes before the quad is drawn, so the
        // backup must have undone it by then.
        apply_blend(*blend_presets()[6]);
      }
      sprite_state_guard_t sprite;
      texture_guard_t bound(0, texture);
      fvf_guard_t fvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
      const struct {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
      } quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFF00FF00, 0, 0},
                   {15.5f, -0.5f, 0, 1, 0xFF00FF00, 1, 0},
                   {-0.5f, 15.5f, 0, 1, 0xFF00FF00, 0, 1},
                   {15.5f, 15.5f, 0, 1, 0xFF00FF00, 1, 1}};
      // Four strip vertices make two triangles, with a stride of 28 bytes for seven 4-byte fields.
      // The corners at -0.5 and 15.5 cover pixels 0 to 15 both ways, as Direct3D 9 puts pixel
      // centres on whole numbers.
      device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
    }
    // Row 8, column 8 is index 520, inside the quad. The mask drops alpha, and the white texture
    // leaves the vertex green unchanged.
    EXPECT_EQ(ReadBackBuffer()[8 * graphic_test::kWidth + 8] & 0xFFFFFF, 0x00FF00u)
        << "pass " << pass;
    auto after = Snapshot();
    for (const char* camera : {"transform2[", "transform3["}) {
      std::erase_if(after, [&](const auto& entry) { return entry.first.rfind(camera, 0) == 0; });
    }
    auto expected = before;
    for (const char* camera : {"transform2[", "transform3["}) {
      std::erase_if(expected, [&](const auto& entry) { return entry.first.rfind(camera, 0) == 0; });
    }
    EXPECT_EQ(after, expected) << "pass " << pass;
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GraphicSystem, BarsFollowTheVirtualScreen) {
  {
    UseScreenSize(1024, 576);
    system_t system(nullptr);
    EXPECT_TRUE(system.bar_vertices().empty());
  }
  UseScreenSize(graphic_test::kWidth, graphic_test::kHeight);  // 4:3, bars above and below
  system_t system(nullptr);
  const auto& bars = system.bar_vertices();
  // Two bars of two triangles each, six vertices per bar: 0 to 5 are the upper bar and 6 to 11 the
  // lower one.
  ASSERT_EQ(bars.size(), 12u);
  EXPECT_FLOAT_EQ(bars[0].x, -0.5f);
  EXPECT_FLOAT_EQ(bars[0].y, -0.5f);
  EXPECT_FLOAT_EQ(bars[5].x, 63.5f);
  EXPECT_FLOAT_EQ(bars[5].y, 5.5f);
  EXPECT_FLOAT_EQ(bars[6].y, 40.5f);
  EXPECT_FLOAT_EQ(bars[11].y, 47.5f);
  EXPECT_EQ(bars[0].colour, 0xFF000000u);

  system.begin(0);
  // The white clear comes after begin, so black rows in the result can only have been drawn by
  // end, over whatever the pass left.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  system.end();
  const auto pixels = ReadBackBuffer();
  // Rows 5 and 6 lie on either side of the upper edge at 5.5, and rows 40 and 41 on either side of
  // the lower edge at 40.5.
  for (const auto& [row, colour] : {std::pair{2, 0x000000u},
                                    {5, 0x000000u},
                                    {6, 0xFFFFFFu},
                                    {24, 0xFFFFFFu},
                                    {40, 0xFFFFFFu},
                                    {41, 0x000000u},
                                    {47, 0x000000u}}) {
    EXPECT_EQ(pixels[row * graphic_test::kWidth + 30] & 0xFFFFFF, colour) << "row " << row;
  }
}

TEST_F(GraphicSystem, BlendsAreCapturedAsPresetsOrNewRecords) {
  struct Case {
    uint32_t source, destination, operation;
    int32_t id;
  };
  for (const Case& c : {Case{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 1},
                        Case{D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 6},
                        Case{D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, 9},
                        Case{D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, -1}}) {
    // The last field is 0 in each case, so none of the expected ids 1, 6, 9 and -1 can be an echo
    // of it.
    apply_blend(raw_blend_t{c.source, c.destination, c.operation, 0});
    blend_ptr captured;
    ASSERT_TRUE(capture_blend(captured));
    EXPECT_EQ(captured->id, c.id);
    EXPECT_EQ(captured->source, c.source);
    EXPECT_EQ(captured->destination, c.destination);
    EXPECT_EQ(captured->operation, c.operation);
    if (c.id >= 0) {
      // This compares pointers: a matching blend yields the preset's own record, found at the
      // index equal to its id, not an equal copy.
      EXPECT_EQ(captured, blend_presets()[c.id]);
    }
  }
  // The default is a record of its own that carries the id of preset 1, so the id does not
  // identify the record.
  EXPECT_NE(default_blend(), blend_presets()[1]);
  EXPECT_EQ(default_blend()->id, 1);
}

TEST(SceneDefaults, CameraLightAndProjection) {
  const scene_defaults_t& defaults = scene_defaults();
  const raw_camera_t& camera = *defaults.camera;
  EXPECT_NEAR(camera.pitch, M_PI / 4, 1e-6);
  // The eye is 100 up and 100 back from the point looked at, which gives a pitch of 45 degrees and
  // a distance of sqrt(100² + 100²), about 141.42.
  EXPECT_NEAR(camera.distance, 100 * std::sqrt(2.0), 1e-3);
  const D3DXVECTOR3 eye = camera.at + camera_orbit_offset(camera);
  EXPECT_NEAR(eye.x, 0, 1e-4);
  EXPECT_NEAR(eye.y, 100, 1e-3);
  EXPECT_NEAR(eye.z, -100, 1e-3);
  EXPECT_EQ(defaults.light->Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(defaults.light->Direction.y, 1.0f);
  EXPECT_EQ(defaults.material->Ambient.a, 1.0f);
  EXPECT_EQ(defaults.projection.far_plane, 2000.0f);
  D3DXMATRIX projection;
  // A field of view of a quarter pi, aspect 1 and planes at 1 and 2000. The comparison is exact,
  // so the default must be built from the same values.
  D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1, 1, 2000);
  EXPECT_EQ(D3DXMATRIX(*defaults.projection_matrix), projection);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(defaults.view_matrix.get()) % 16, 0u);

  raw_camera_t atEye{};
  // Both points are the origin, so there is no direction to take an angle from. The result must be
  // 0, and a NaN would fail these comparisons.
  camera_record_update_side(atEye, {0, 0, 0});
  EXPECT_EQ(atEye.distance, 0.0f);
  EXPECT_EQ(atEye.yaw, 0.0f);
}

}  // namespace
