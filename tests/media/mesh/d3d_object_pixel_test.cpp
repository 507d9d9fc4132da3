// The static sample model drawn headless on the GL device: its textures loaded beside it, then its
// front face lit by one directional light, or left dark when the light comes from behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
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

  // Draws every container of the object as the scene renderer does: world transform, then each
  // subset with its material and texture.
  void Draw(D3DObject* object, const D3DXVECTOR3& lightDirection) {
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye{0, 0, -5}, at{0, 0, 0}, up{0, 1, 0};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, static_cast<float>(M_PI / 4), float(kWidth) / kHeight, 1.0f, 100.0f);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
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
      D3DObjFrame* frame = D3DObjFrame::Find(object->rootFrame, "Crate", false);
      D3DObjMeshContainer::SetWorldTransform(c, frame);
      for (uint32_t i = 0; i < c->NumMaterials; ++i) {
        device_->SetMaterial(&c->materials[i].MatD3D);
        device_->SetTexture(0, c->textures[i] != nullptr ? c->textures[i]->texture : nullptr);
        c->MeshData.pMesh->DrawSubset(i);
      }
    }
    device_->EndScene();
  }

  D3DCOLOR CentrePixel() {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device_->GetRenderTargetData(back, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    D3DCOLOR pixel = 0;
    std::memcpy(&pixel, static_cast<uint8_t*>(locked.pBits) + (kHeight / 2) * locked.Pitch + (kWidth / 2) * 4, 4);
    copy->UnlockRect();
    copy->Release();
    back->Release();
    return pixel;
  }

  IDirect3DDevice9* device_ = nullptr;
};

void ExpectNear(D3DCOLOR got, D3DCOLOR want) {
  for (int shift : {0, 8, 16}) {
    const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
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

}  // namespace
