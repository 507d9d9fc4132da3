// `D3DPlane`: a 2D drawable in screen pixels (a short strip of pre-transformed vertices with a
// texture, or an off-screen surface holding a picture), its transform, and the global plane list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

class D3DTexture;
class D3DPlane;

// One vertex as the planes draw it: D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1.
struct PlaneVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  D3DCOLOR colour = 0xFFFFFFFF;
  float u = 0, v = 0;
};
static_assert(sizeof(PlaneVertex) == 28);

inline constexpr uint32_t kPlaneFvf = 0x144;

// Flag bits of `D3DPlane::flags`.
inline constexpr uint32_t kPlaneSharedTexture = 0x1;
inline constexpr uint32_t kPlaneHasSurface = 0x2;
inline constexpr uint32_t kPlaneHasVertexBuffer = 0x4;
inline constexpr uint32_t kPlanePositionChanged = 0x10000;
inline constexpr uint32_t kPlaneColourChanged = 0x20000;
inline constexpr uint32_t kPlaneAlphaChanged = 0x40000;
inline constexpr uint32_t kPlaneUpdateMarked = 0x80000;
inline constexpr uint32_t kPlaneAutoDraw = 0x100000;
inline constexpr uint32_t kPlaneRenderTarget = 0x200000;

// Called once per frame with the plane, the step in seconds and the user value; false is a failure.
using PlaneUpdateCallback = bool (*)(D3DPlane* plane, double step, uintptr_t userValue);

class D3DPlane {
 public:
  // Count 1, colour white, scale 1, blend source alpha over inverse source alpha; listed last.
  D3DPlane();
  // Releases surfaces, texture and vertex buffer and leaves the list.
  virtual ~D3DPlane();
  D3DPlane(const D3DPlane&) = delete;
  D3DPlane& operator=(const D3DPlane&) = delete;

  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 the plane is deleted. Returns the new count.
  int32_t Release();

  HRESULT SetName(const char* text);
  HRESULT CreateSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool);
  // After a device reset: the default-pool surface again, from its system-memory copy.
  HRESULT RestoreSurface();
  // A picture file into the surface; format 0 is the picture's own.
  HRESULT LoadSurface(const char* path, D3DPOOL pool, D3DFORMAT format);
  HRESULT CreateVB(uint32_t fvf, const PlaneVertex* vertices, uint32_t vertexCount, D3DPOOL pool);
  void ReleaseVB();
  // Moves the copy's vertices into the vertex buffer; `full` also restores colours and texels.
  HRESULT Transform(bool full);
  // Shares the texture (null: drops the current one); drops any surface.
  void SetTexture(D3DTexture* texture);
  // A render-target texture of the size, shown by a quad of that size.
  HRESULT CreateTexture(uint32_t width, uint32_t height);
  // A picture file as the texture, shown at its image size.
  HRESULT LoadTexture(const char* path, uint32_t options, D3DFORMAT format, D3DPOOL pool);
  HRESULT Draw(bool applyBlend);
  HRESULT Update(double step);

  int32_t count = 1;
  uint32_t flags = 0;
  std::string name;  // empty: none
  IDirect3DSurface9* surface = nullptr;
  IDirect3DSurface9* surfaceCopy = nullptr;
  // Receives the palette of a picture with one; the image layer keeps none, so it stays zero.
  std::array<uint8_t, 256 * 4> palette{};
  D3DPRIMITIVETYPE primitiveType = D3DPT_POINTLIST;
  uint32_t stride = 28;
  uint32_t fvf = 0;
  std::vector<PlaneVertex> vertexCopy;
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  uint32_t vertexCount = 0;
  D3DTexture* texture = nullptr;
  D3DPOOL surfacePool = D3DPOOL_DEFAULT;
  PlaneUpdateCallback updateCallback = nullptr;
  uintptr_t userValue = 0;
  float bounds[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
  float position[3] = {0, 0, 0};
  uint32_t size[2] = {0, 0};
  float centre[2] = {0, 0};
  float scale[2] = {1, 1};
  float angle = 0;
  D3DCOLOR colour = 0xFFFFFFFF;
  uint32_t filter = 0;  // 0: the sampler's filters are left as they are
  uint32_t sourceBlend = D3DBLEND_SRCALPHA;
  uint32_t destinationBlend = D3DBLEND_INVSRCALPHA;

 private:
  void ReleaseSurfaces();
  void DropTexture();
  HRESULT MakeQuad(float left, float top, float right, float bottom, float u, float v,
                   D3DPOOL pool);
};

// The plane list in creation order. Only under `GraphicsLock`.
std::vector<D3DPlane*>& PlaneList();

// The hardware cursor's plane; null while there is none.
extern D3DPlane* CursorPlane;

// A new plane with the picture loaded as a texture (load options 0) or into a surface; the plane
// stays in `out` even when the load failed.
HRESULT D3D_LoadPlane(const char* path, D3DPlane** out, bool asTexture, D3DFORMAT format,
                      D3DPOOL pool);
// A quad showing a rectangle (null: all) of the scenario's message texture.
HRESULT D3D_CreatePlaneFromRect(const RECT* rect, D3DPlane** out);
// A new plane with a default-pool surface of the size, stored in `CursorPlane`.
HRESULT D3D_CreateCursorPlane(uint32_t width, uint32_t height, D3DFORMAT format);

// The planes' part of a device reset: default-pool surfaces released before it and restored after
// it (the first failure is returned); and of the teardown: every plane released.
void D3D_ReleaseDefaultPlaneSurfaces();
HRESULT D3D_RestorePlaneSurfaces();
void D3D_ReleaseAllPlanes();
