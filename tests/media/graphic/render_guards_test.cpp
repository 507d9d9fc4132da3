// The scoped state guards on a headless device: set and put back, refused reads, nesting, texture
// references, the transform cache, and the copy-on-write rule of shared records.
#include "media/graphic/render_guards.h"

#include <gtest/gtest.h>

#include "graphic_device_fixture.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/scene_defaults.h"

namespace {

using namespace orvane::graphic;
using graphic_test::GraphicDevice;

// The tests build guards in an inner scope, read the device inside it to see what was set, and
// read it again after the scope to see what the destructors put back. Single reads check chosen
// values, while whole snapshots also catch a state changed by accident. The guards find their
// device through the global application record, which one test empties for a while. The last test
// covers the detach functions for shared records and needs no device.
class RenderGuards : public GraphicDevice {
 protected:
  uint32_t Render(D3DRENDERSTATETYPE state) {
    uint32_t value = 0xDEADBEEF;
    device_->GetRenderState(state, &value);
    return value;
  }
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE state) {
    D3DMATRIX matrix{};
    device_->GetTransform(state, &matrix);
    return matrix;
  }
};

// Scales by 2, 3 and 5 give matrices that differ from the identity and from each other, so a
// mix-up between set and saved values shows.
D3DXMATRIX Scaling(float s) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, s, s, s);
  return m;
}

TEST_F(RenderGuards, SingleGuardsSetAndPutBack) {
  // The starting values differ from those the guards set, so a guard that does nothing fails
  // inside the scope and one that forgets to restore fails after it.
  device_->SetRenderState(D3DRS_LIGHTING, 0);
  device_->SetRenderState(D3DRS_AMBIENT, 0x10203040);
  device_->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device_->SetFVF(0x142);
  {
    render_state_guard_t lighting(D3DRS_LIGHTING, true);
    render_state_guard_t ambient(D3DRS_AMBIENT, 0x55u);
    sampler_state_guard_t filter(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    fvf_guard_t fvf(0x44);
    EXPECT_EQ(Render(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(Render(D3DRS_AMBIENT), 0x55u);
    uint32_t value = 0, fvfValue = 0;
    device_->GetSamplerState(1, D3DSAMP_MAGFILTER, &value);
    device_->GetFVF(&fvfValue);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DTEXF_LINEAR));
    EXPECT_EQ(fvfValue, 0x44u);
  }
  EXPECT_EQ(Render(D3DRS_LIGHTING), 0u);
  EXPECT_EQ(Render(D3DRS_AMBIENT), 0x10203040u);
  uint32_t value = 0, fvfValue = 0;
  device_->GetSamplerState(1, D3DSAMP_MAGFILTER, &value);
  device_->GetFVF(&fvfValue);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DTEXF_POINT));
  EXPECT_EQ(fvfValue, 0x142u);
}

TEST_F(RenderGuards, RefusedReadsSetNothingAndRestoreNothing) {
  const auto before = Snapshot();
  {
    // Neither index exists on the device. A guard that cannot read the old value has nothing to
    // put back, so it must not write the new one either.
    render_state_guard_t unknown(static_cast<D3DRENDERSTATETYPE>(300), 7u);
    sampler_state_guard_t noSampler(99, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    EXPECT_FALSE(unknown.saved());
    EXPECT_FALSE(noSampler.saved());
    // Checks the constructors while the guards still live; the comparison after the scope checks
    // the destructors.
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RenderGuards, WithoutADeviceNothingIsSaved) {
  IDirect3DDevice9* device = TheD3DApplication->device;
  // Only the record loses its pointer. The fixture keeps its own in device_, which the read at the
  // end uses.
  TheD3DApplication->device = nullptr;
  {
    render_state_guard_t lighting(D3DRS_LIGHTING, true);
    sprite_state_guard_t sprite;
    scene_state_backup_t scene;
    EXPECT_FALSE(lighting.saved());
  }
  // Put back only after the guards are gone, so that their destructors also run without a device.
  // TearDown then finds the record as SetUp left it.
  TheD3DApplication->device = device;
  EXPECT_EQ(Render(D3DRS_LIGHTING), 1u);  // the device's default, untouched
}

TEST_F(RenderGuards, NestedSpriteGuardsRestoreInReverse) {
  // All five differ from what a sprite guard sets: for example culling is off instead of CCW, and
  // blending is 0 instead of 1.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_ZENABLE, 1);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  const auto before = Snapshot();
  {
    sprite_state_guard_t outer;
    EXPECT_EQ(Render(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
    EXPECT_EQ(Render(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(Render(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(Render(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(Render(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    // Moves two states away from the sprite values within the outer scope. Otherwise the inner
    // guard would save the same values it sets, and a missing restore would go unseen.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    const auto outerState = Snapshot();
    {
      sprite_state_guard_t inner;
      EXPECT_EQ(Render(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
      EXPECT_EQ(Render(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    }
    // The inner guard must return to CW culling and a destination blend of ONE, the values it
    // found, and not to those from before the outer guard.
    EXPECT_EQ(Snapshot(), outerState);
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RenderGuards, GuardsRestoreWhenTheDrawingThrows) {
  D3DLIGHT9 light{};
  // A point light, unlike the directional default set below, so that the snapshot notices if the
  // default stays behind.
  light.Type = D3DLIGHT_POINT;
  light.Diffuse = {0.5f, 0.25f, 1, 1};
  device_->SetLight(0, &light);
  const auto before = Snapshot();
  const D3DXMATRIX world = Scaling(3);
  // Unwinding destroys the transform, sprite and scene guards in that order before the exception
  // is caught. Fog and the light are changed by direct device calls, so it falls to the scene
  // backup to undo them.
  EXPECT_THROW(
      {
        scene_state_backup_t scene;
        sprite_state_guard_t sprite;
        transform_guard_t transform(D3DTS_WORLD, world);
        device_->SetRenderState(D3DRS_FOGENABLE, 1);
        device_->SetLight(0, scene_defaults().light.get());
        device_->LightEnable(0, TRUE);
        throw std::runtime_error("draw failed");
      },
      std::runtime_error);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RenderGuards, TextureGuardsBindAndGiveTheirReferenceBack) {
  IDirect3DTexture9* previous = SolidTexture(0xFFFF0000);
  IDirect3DTexture9* other = SolidTexture(0xFF00FF00);
  device_->SetTexture(0, previous);
  // AddRef returns the new count, so one less is the count while the texture is bound. The Release
  // below takes this probe back.
  const uint32_t previousCount = previous->AddRef() - 1;
  previous->Release();

  const auto bound = [&] {
    IDirect3DBaseTexture9* texture = nullptr;
    device_->GetTexture(0, &texture);
    // GetTexture added a reference, which is dropped at once. The returned pointer stays usable
    // because the test holds references of its own.
    if (texture != nullptr) texture->Release();
    return texture;
  };
  {
    // The cast selects the overload for the engine's texture type. A null there unbinds the unit
    // and does not keep the previous texture.
    texture_guard_t guard(0, static_cast<const D3DTexture*>(nullptr));
    EXPECT_EQ(bound(), nullptr);
  }
  EXPECT_EQ(bound(), previous);
  {
    texture_guard_t guard(0, other);
    EXPECT_EQ(bound(), other);
    // Without a texture argument the guard unbinds the unit. It is destroyed first and puts back
    // other, after which the first guard puts back previous.
    texture_guard_t none(0);
    EXPECT_EQ(bound(), nullptr);
  }
  EXPECT_EQ(bound(), previous);
  // A guard that kept the reference from its read of the old texture would leave the count higher
  // than before.
  EXPECT_EQ(previous->AddRef() - 1, previousCount);
  previous->Release();
  device_->SetTexture(0, nullptr);
  previous->Release();
  other->Release();
}

// Stream 0 is bound and put back with its offset and stride; a stream the device refuses to read
// is neither set nor restored.
TEST_F(RenderGuards, StreamSourceGuardPutsBackBufferOffsetAndStride) {
  IDirect3DVertexBuffer9* previous = nullptr;
  IDirect3DVertexBuffer9* other = nullptr;
  ASSERT_TRUE(
      SUCCEEDED(device_->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &previous, nullptr)));
  ASSERT_TRUE(SUCCEEDED(device_->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &other, nullptr)));
  // Offset 16 and stride 28 are both non-zero and differ from the guard's 0 and 24, so losing
  // either in the restore shows.
  device_->SetStreamSource(0, previous, 16, 28);
  struct Source {
    IDirect3DVertexBuffer9* buffer = nullptr;
    uint32_t offset = 0, stride = 0;
  };
  const auto bound = [&] {
    Source s;
    device_->GetStreamSource(0, &s.buffer, &s.offset, &s.stride);
    if (s.buffer != nullptr) s.buffer->Release();
    return s;
  };
  {
    stream_source_guard_t guard(0, other, 0, 24);
    EXPECT_TRUE(guard.saved());
    EXPECT_EQ(bound().buffer, other);
    EXPECT_EQ(bound().stride, 24u);
    // The device refuses to read stream 5, so this guard neither sets nor restores. It shares the
    // scope with a working guard, which it must not disturb.
    stream_source_guard_t refused(5, nullptr, 0, 0);
    EXPECT_FALSE(refused.saved());
  }
  const Source back = bound();
  EXPECT_EQ(back.buffer, previous);
  EXPECT_EQ(back.offset, 16u);
  EXPECT_EQ(back.stride, 28u);
  // Drops the device's reference, which leaves the test's own as the last. Only then can the
  // Release below return 0.
  device_->SetStreamSource(0, nullptr, 0, 0);
  EXPECT_EQ(previous->Release(), 0u);  // the guard gave its reference back
  other->Release();
}

TEST_F(RenderGuards, SetTransformKeepsTheCachedCameraMatrices) {
  D3DApplication& app = *TheD3DApplication;
  const D3DXMATRIX two = Scaling(2), five = Scaling(5);
  // Copies by value, taken before the first call, to compare with the record's matrices
  // afterwards.
  const D3DXMATRIX view = app.view, projection = app.projection, world = app.world;
  // The record caches no texture matrix, so this call must reach the device and leave the three
  // cached ones alone.
  ASSERT_EQ(D3D_SetTransform(D3DTS_TEXTURE0, &two), D3D_OK);
  EXPECT_EQ(D3DXMATRIX(Transform(D3DTS_TEXTURE0)), two);
  EXPECT_EQ(app.view, view);
  EXPECT_EQ(app.projection, projection);
  EXPECT_EQ(app.world, world);

  struct Case {
    D3DTRANSFORMSTATETYPE state;
    // A member pointer pairs each transform with its cached matrix, so one loop body can check the
    // device and the record together.
    D3DXMATRIX D3DApplication::*cached;
  };
  for (const Case& c :
       {Case{D3DTS_WORLD, &D3DApplication::world}, Case{D3DTS_VIEW, &D3DApplication::view},
        Case{D3DTS_PROJECTION, &D3DApplication::projection}}) {
    ASSERT_EQ(D3D_SetTransform(c.state, &two), D3D_OK);
    {
      // The value goes from 2 to 5 and back to 2, on the device and in the cache alike. A guard
      // that restored only the device would leave 5 in the record.
      transform_guard_t guard(c.state, five);
      EXPECT_TRUE(guard.saved());
      EXPECT_EQ(D3DXMATRIX(Transform(c.state)), five);
      EXPECT_EQ(app.*c.cached, five);
    }
    EXPECT_EQ(D3DXMATRIX(Transform(c.state)), two);
    EXPECT_EQ(app.*c.cached, two);
  }
}

TEST(SharedRecords, DetachCopiesOnlyWhatOthersHold) {
  camera_ptr alone = std::make_shared<raw_camera_t>();
  raw_camera_t* record = alone.get();
  // With a single owner nobody else can see a change, so the record stays in place and is not
  // copied.
  detach_camera(alone);
  EXPECT_EQ(alone.get(), record);

  camera_ptr defaultCamera = scene_defaults().camera;
  const raw_camera_t original = *defaultCamera;
  // The defaults also hold this record, so detaching swaps the local pointer for a copy. Setting
  // the distance to 1 afterwards leaves the shared camera as it was.
  detach_camera(defaultCamera);
  EXPECT_NE(defaultCamera.get(), scene_defaults().camera.get());
  defaultCamera->distance = 1;
  EXPECT_EQ(scene_defaults().camera->distance, original.distance);

  camera_ptr nullCopy = null_camera();
  // The shared null camera follows the same rule: the yaw of 3 goes to the copy, and later callers
  // still get 0.
  detach_camera(nullCopy);
  nullCopy->yaw = 3;
  EXPECT_EQ(null_camera()->yaw, 0.0f);

  matrix_ptr empty;
  // An empty pointer has nothing to copy, so it receives a new default matrix and can be written
  // through straight away.
  detach_matrix(empty);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(*empty, D3DXMATRIX());
  light_ptr light = scene_defaults().light;
  detach_light(light);
  EXPECT_NE(light.get(), scene_defaults().light.get());
  // The copy carries over the values of the shared light and does not start from an empty record.
  EXPECT_EQ(light->Direction.y, 1.0f);
}

}  // namespace
