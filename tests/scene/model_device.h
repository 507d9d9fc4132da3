// A recording device that also keeps vertex and index buffers in memory, counts their locks, and
// records each indexed draw from them with the states it was drawn in.
#pragma once

#include <cstring>
#include <vector>

#include "tests/scene/effect_device_fixture.h"

namespace effect_test {

// Stands in for the Direct3D buffers and device so that tests can read what a model wrote and how
// it was drawn. The device hands out buffers backed by plain vectors, which add to its lock
// counter, and remembers the bound stream, indices and clip plane. Each indexed draw then copies
// the current states, transforms and plane into a record. The engine fixture puts this device in
// place of the base fixture's one, so the code under test reaches it through the application
// object.
template <typename Interface, typename Desc>
class MemoryBuffer : public Interface {
 public:
  MemoryBuffer(uint32_t length, int* locks) : bytes(length), locks_(locks) {}
  HRESULT Lock(uint32_t, uint32_t, void** data, uint32_t flags) override {
    // The counter belongs to the device that created the buffer and is shared by vertex and index
    // buffers, so it must still exist whenever a buffer is locked.
    ++*locks_;
    // Offset and size are ignored: a lock hands out the start of the whole block, and its flags
    // stay readable after Unlock.
    lastFlags = flags;
    *data = bytes.data();
    return D3D_OK;
  }
  HRESULT Unlock() override { return D3D_OK; }
  HRESULT GetDesc(Desc* desc) override {
    *desc = {};
    desc->Size = uint32_t(bytes.size());
    return D3D_OK;
  }
  std::vector<uint8_t> bytes;
  uint32_t lastFlags = 0;

 private:
  int* locks_;
};
using MemoryVertexBuffer = MemoryBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using MemoryIndexBuffer = MemoryBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

// One indexed draw from the bound buffers.
struct BufferDraw {
  uint32_t vertexCount = 0, primitiveCount = 0, fvf = 0;
  uint32_t lighting = 0, cull = 0, zEnable = 0, clipEnable = 0, transformFlags = 0;
  uint32_t addressU = 0;
  float clipPlane[4] = {};
  D3DMATRIX world{}, uv{};
};

class ModelDevice : public RecordingDevice {
 public:
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t, uint32_t, D3DPOOL pool,
                             IDirect3DVertexBuffer9** out, void**) override {
    // Refusal comes before `out` is written, so the caller's pointer keeps whatever it held.
    if (refuseBuffers) return D3DERR_OUTOFVIDEOMEMORY;
    lastPool = pool;
    *out = new MemoryVertexBuffer(length, &locks);
    return D3D_OK;
  }
  HRESULT CreateIndexBuffer(uint32_t length, uint32_t, D3DFORMAT, D3DPOOL pool,
                            IDirect3DIndexBuffer9** out, void**) override {
    if (refuseBuffers) return D3DERR_OUTOFVIDEOMEMORY;
    lastPool = pool;
    *out = new MemoryIndexBuffer(length, &locks);
    return D3D_OK;
  }
  HRESULT SetStreamSource(uint32_t, IDirect3DVertexBuffer9* b, uint32_t, uint32_t s) override {
    stream = b, stride = s;
    return D3D_OK;
  }
  HRESULT SetIndices(IDirect3DIndexBuffer9* b) override {
    indices = b;
    return D3D_OK;
  }
  // The plane index is ignored, so there is one stored plane and a later call for another index
  // overwrites it.
  HRESULT SetClipPlane(uint32_t, const float* p) override {
    std::memcpy(plane, p, sizeof(plane));
    return D3D_OK;
  }
  HRESULT GetClipPlane(uint32_t, float* p) override {
    std::memcpy(p, plane, sizeof(plane));
    return D3D_OK;
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, int32_t, uint32_t, uint32_t vertexCount, uint32_t,
                               uint32_t primitiveCount) override {
    // The first three fields are filled by position, so the order of members in BufferDraw matters
    // here.
    BufferDraw d{vertexCount, primitiveCount, fvf};
    // The states are copied at the moment of the draw, because a model may put them back before
    // its Draw returns and a later query would show the restored values.
    states.GetRenderState(D3DRS_LIGHTING, &d.lighting);
    states.GetRenderState(D3DRS_CULLMODE, &d.cull);
    states.GetRenderState(D3DRS_ZENABLE, &d.zEnable);
    states.GetRenderState(D3DRS_CLIPPLANEENABLE, &d.clipEnable);
    states.GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &d.transformFlags);
    states.GetSamplerState(0, D3DSAMP_ADDRESSU, &d.addressU);
    std::memcpy(d.clipPlane, plane, sizeof(plane));
    GetTransform(D3DTS_WORLD, &d.world);
    GetTransform(D3DTS_TEXTURE0, &d.uv);
    bufferDraws.push_back(d);
    return D3D_OK;
  }

  // Set by a test to make both kinds of buffer creation fail as if video memory had run out.
  bool refuseBuffers = false;
  D3DPOOL lastPool = D3DPOOL_DEFAULT;
  int locks = 0;
  IDirect3DVertexBuffer9* stream = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  uint32_t stride = 0;
  float plane[4] = {};
  std::vector<BufferDraw> bufferDraws;
};

// The effect engine's fixture with the buffer-keeping device in its place.
class ModelEngine : public EffectEngine {
 protected:
  // The base set-up runs first because it provides the application object and the device that is
  // released here. Afterwards device_, model_ and the application must all point to the same new
  // device, or the tests would inspect one that the code does not draw on.
  void SetUp() override {
    EffectEngine::SetUp();
    TheD3DApplication->device->Release();
    model_ = new ModelDevice();
    device_ = model_;
    TheD3DApplication->device = model_;
  }

  ModelDevice* model_ = nullptr;
};

}  // namespace effect_test
