// The effect engine's tests: a device that keeps its states and records every indexed draw, set up
// as the one device record's device, with an empty effect table before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <numbers>
#include <vector>

#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/null_device.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_batch.h"
#include "tests/platform/d3dx/fake_device.h"

namespace effect_test {

// One indexed draw: its format, primitive and vertex counts and a copy of the vertices.
struct RecordedDraw {
  uint32_t fvf = 0;
  uint32_t zEnable = 0;
  uint32_t vertexCount = 0;
  uint32_t primitiveCount = 0;
  uint32_t stride = 0;
  std::vector<uint8_t> vertices;

  template <typename Vertex>
  const Vertex& At(uint32_t i) const {
    return reinterpret_cast<const Vertex*>(vertices.data())[i];
  }
};

// Textures and surfaces in memory (the fake device of the texture library's tests); states kept
// as a real device keeps them; indexed draws recorded.
class RecordingDevice : public FakeDevice {
 public:
  HRESULT SetRenderState(D3DRENDERSTATETYPE s, uint32_t v) override {
    return states.SetRenderState(s, v);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE s, uint32_t* v) override {
    if (failingState == s) return D3DERR_INVALIDCALL;
    return states.GetRenderState(s, v);
  }
  HRESULT SetSamplerState(uint32_t i, D3DSAMPLERSTATETYPE t, uint32_t v) override {
    return states.SetSamplerState(i, t, v);
  }
  HRESULT GetSamplerState(uint32_t i, D3DSAMPLERSTATETYPE t, uint32_t* v) override {
    return states.GetSamplerState(i, t, v);
  }
  HRESULT SetTextureStageState(uint32_t i, D3DTEXTURESTAGESTATETYPE t, uint32_t v) override {
    return states.SetTextureStageState(i, t, v);
  }
  HRESULT GetTextureStageState(uint32_t i, D3DTEXTURESTAGESTATETYPE t, uint32_t* v) override {
    return states.GetTextureStageState(i, t, v);
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override {
    transforms[s] = *m;
    return D3D_OK;
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE s, D3DMATRIX* m) override {
    const auto found = transforms.find(s);
    if (found == transforms.end()) {
      D3DXMATRIX identity;
      *m = *D3DXMatrixIdentity(&identity);
    } else {
      *m = found->second;
    }
    return D3D_OK;
  }
  HRESULT SetLight(uint32_t i, const D3DLIGHT9* light) override {
    lights[i] = *light;
    return D3D_OK;
  }
  HRESULT LightEnable(uint32_t i, BOOL on) override {
    enabled[i] = on;
    return D3D_OK;
  }
  HRESULT GetLightEnable(uint32_t i, BOOL* on) override {
    const auto found = enabled.find(i);
    if (found == enabled.end()) return D3DERR_INVALIDCALL;
    *on = found->second;
    return D3D_OK;
  }
  HRESULT SetFVF(uint32_t f) override {
    fvf = f;
    return D3D_OK;
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, uint32_t, const void*, uint32_t) override {
    ++singleDraws;
    return D3D_OK;
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, uint32_t, uint32_t vertexCount,
                                 uint32_t primitiveCount, const void*, D3DFORMAT,
                                 const void* vertices, uint32_t stride) override {
    RecordedDraw draw{fvf, 0, vertexCount, primitiveCount, stride, {}};
    states.GetRenderState(D3DRS_ZENABLE, &draw.zEnable);
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    draw.vertices.assign(bytes, bytes + size_t(vertexCount) * stride);
    draws.push_back(std::move(draw));
    return D3D_OK;
  }

  DeviceStateShadow states;
  std::map<uint32_t, D3DMATRIX> transforms;
  std::map<uint32_t, D3DLIGHT9> lights;
  std::map<uint32_t, BOOL> enabled;
  uint32_t fvf = 0;
  int singleDraws = 0;
  std::vector<RecordedDraw> draws;
  D3DRENDERSTATETYPE failingState = static_cast<D3DRENDERSTATETYPE>(0);
};

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 180;

class EffectEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    TheD3DApplication = new D3DApplication();
    TheD3DApplication->direct3d = CreateNullDirect3D();  // answers the texture format checks
    device_ = new RecordingDevice();
    TheD3DApplication->device = device_;
    TheD3DApplication->caps.MaxActiveLights = 8;
    TheD3DApplication->viewport = {0, 0, kWidth, kHeight, 0, 1};
    PlaceCamera(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0));
  }
  void TearDown() override {
    ClearAllEffects();
    ResetVertexBatch();
    g_effectPauseMask = 0xFFFFFFFF;
    D3D_DestroyApplication();
  }

  // The device record's camera at `eye` looking at `at`, a quarter-turn field of view, captured.
  static void PlaceCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    D3D_SetView(eye, at, D3DXVECTOR3{0, 1, 0});
    D3D_SetProjection(std::numbers::pi_v<float> / 2, float(kWidth) / kHeight, 1, 1000);
    CaptureEffectView();
  }

  RecordingDevice* device_ = nullptr;  // owned by the device record
};

}  // namespace effect_test
