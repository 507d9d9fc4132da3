// The static sample model drawn headless on the GL device: its textures loaded beside it, its
// front face lit by one directional light or left dark when the light comes from behind, and a
// pick ray through a moved model that meets it in its own space.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "media/planes/tween.h"
#include "mesh_fixture.h"
#include "tests/media/test_device.h"

namespace {

using mesh_test::Containers;
using mesh_test::SamplePath;

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

class MeshPixels : public mesh_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
  }
  void TearDown() override {
    ModelFiles::TearDown();  // objects and their textures before the device
    D3D_DestroyApplication();
  }

  // Draws every container of the object as the scene renderer does: camera and world transforms,
  // then each subset with its material and texture.
  void Draw(D3DObject* object, const D3DXVECTOR3& lightDirection) {
    const D3DXVECTOR3 eye{0, 0, -5}, at{0, 0, 0}, up{0, 1, 0};
    D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection_, static_cast<float>(M_PI / 4), float(kWidth) / kHeight,
                               1.0f, 100.0f);
    D3D_SetTransform(D3DTS_VIEW, &view_);
    D3D_SetTransform(D3DTS_PROJECTION, &projection_);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = lightDirection;
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, 0);
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    device_->BeginScene();
    D3DObjFrame::UpdateMatrices(object->rootFrame, &object->worldTransform);
    for (D3DObjMeshContainer* c : Containers(object)) {
      D3DObjMeshContainer::SetWorldTransform(c, CrateFrame(object));
      for (uint32_t i = 0; i < c->NumMaterials; ++i) {
        device_->SetMaterial(&c->materials[i].MatD3D);
        device_->SetTexture(0, c->textures[i] != nullptr ? c->textures[i]->texture : nullptr);
        c->MeshData.pMesh->DrawSubset(i);
      }
    }
    device_->EndScene();
  }

  static D3DObjFrame* CrateFrame(D3DObject* object) {
    return D3DObjFrame::Find(object->rootFrame, "Crate", false);
  }

  // Where a point of the world lands on the back buffer, in pixels.
  POINT ScreenPoint(const D3DXVECTOR3& world) const {
    const D3DXMATRIX viewProjection = view_ * projection_;
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, &world, &viewProjection);
    return POINT{static_cast<LONG>((clip.x + 1) * kWidth / 2),
                 static_cast<LONG>((1 - clip.y) * kHeight / 2)};
  }

  D3DCOLOR CentrePixel() { return PixelAt(POINT{kWidth / 2, kHeight / 2}); }

  D3DCOLOR PixelAt(POINT at) {
    const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device_);
    return pixels.empty() ? 0
                          : pixels[static_cast<size_t>(at.y) * kWidth + static_cast<size_t>(at.x)];
  }

  IDirect3DDevice9* device_ = nullptr;
  D3DXMATRIX view_, projection_;
};

void ExpectNear(D3DCOLOR got, D3DCOLOR want) {
  for (int shift : {0, 8, 16}) {
    const int g = static_cast<int>((got >> shift) & 0xFF),
              w = static_cast<int>((want >> shift) & 0xFF);
    EXPECT_NEAR(g, w, 4) << std::hex << "got " << got << " want " << want;
  }
}

TEST_F(MeshPixels, TexturesAreLoadedBesideTheModel) {
  D3DObject* crate = Load(SamplePath("crate.x"));
  ASSERT_NE(crate, nullptr);
  D3DObjMeshContainer* box = Containers(crate)[0];
  ASSERT_NE(box->textures[0], nullptr);
  ASSERT_NE(box->textures[1], nullptr);
  EXPECT_NE(box->textures[0]->path.find("crate.png"), std::string::npos);
  EXPECT_EQ(box->textureFlags, (std::vector<uint32_t>{0, 1}));
  // A second object of the same file shares its textures.
  D3DObject* again = Load(SamplePath("crate.x"));
  EXPECT_EQ(Containers(again)[0]->textures[0], box->textures[0]);
  EXPECT_EQ(box->textures[0]->count, 2);
}

TEST_F(MeshPixels, FrontFaceLitByOneDirectionalLight) {
  D3DObject* crate = Load(SamplePath("crate.x"));
  ASSERT_NE(crate, nullptr);
  const struct {
    const char* what;
    D3DXVECTOR3 direction;
    D3DCOLOR centre;
  } cases[] = {
      {"light along the view", {0, 0, 1}, 0xC8A050},  // the texture's colour, fully lit
      {"light from behind", {0, 0, -1}, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Draw(crate, c.direction);
    ExpectNear(CentrePixel(), c.centre);
  }
}

// The ray through the moved crate's centre on the screen is cast in the space the crate was drawn
// from: it passes through the crate's own origin, and the crate is what lies on that pixel.
TEST_F(MeshPixels, PickRayThroughADrawnModelMeetsItsOrigin) {
  D3DObject* crate = Load(SamplePath("crate.x"));
  ASSERT_NE(crate, nullptr);
  D3DXMatrixTranslation(&crate->worldTransform, 1.0f, 0.5f, 0);
  Draw(crate, {0, 0, 1});
  const D3DXMATRIX& drawn = CrateFrame(crate)->combined;
  EXPECT_EQ(std::memcmp(&TheD3DApplication->world, &drawn, sizeof drawn), 0)
      << "the record keeps what was drawn";
  const POINT centre = ScreenPoint(D3DXVECTOR3(drawn._41, drawn._42, drawn._43));
  ExpectNear(PixelAt(centre), 0xC8A050);

  D3DXVECTOR3 origin, direction;
  ASSERT_TRUE(ScreenToWorldRay(nullptr, static_cast<float>(centre.x), static_cast<float>(centre.y),
                               &origin, &direction));
  // The distance from the crate's origin to the ray.
  D3DXVECTOR3 across;
  const D3DXVECTOR3 toOrigin = -origin;
  D3DXVec3Cross(&across, &direction, &toOrigin);
  EXPECT_LT(D3DXVec3Length(&across) / D3DXVec3Length(&direction), 0.15f);
}

}  // namespace
