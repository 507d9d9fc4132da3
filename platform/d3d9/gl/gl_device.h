// The rendering device over GL 3.3 core: Direct3D's states and resources, the fixed-function
// pipeline as generated programs, an off-screen back buffer, and batching of consecutive UP draws.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/batch_state_log.h"
#include "platform/d3d9/gl/ff_program.h"
#include "platform/d3d9/gl/gl_context.h"
#include "platform/d3d9/gl/gl_resources.h"
#include "platform/d3d9/gl/vertex_layout.h"

class GlDevice final : public IDirect3DDevice9, private ImageWriteListener {
 public:
  GlDevice(GlContext* context, D3DDEVTYPE type, const D3DPRESENT_PARAMETERS& parameters);
  ~GlDevice() override;
  // Before Initialize: Present shows the back buffer in this window context's window. When it is
  // the drawing context as well, the copy is a framebuffer blit; otherwise (the software device,
  // whose context lives on a display of its own) the pixels pass through the processor.
  void PresentInto(std::unique_ptr<GlContext> window);
  // Makes the GL objects and the back buffer; fills the parameters' defaults. False when the back
  // buffer or depth format cannot be made.
  HRESULT Initialize(D3DPRESENT_PARAMETERS* parameters);

  // GL draw calls issued so far (batches count once).
  uint64_t GlDrawCalls() const { return glDrawCalls_; }
  // Draws what is batched now.
  void FlushBatch();
  // While an effect's pass is on, its GL program replaces the generated one (0 gives it back); the
  // device still binds the vertex inputs at the VertexSlot locations and the stage textures.
  void SetExternalProgram(uint32_t program);

  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                uint32_t stencil) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                  const void* dirtyRegion) override;
  HRESULT SetDialogBoxMode(BOOL enable) override;
  HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
  HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) override;

  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  uint32_t GetAvailableTextureMem() override;
  HRESULT EvictManagedResources() override { return D3D_OK; }
  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;

  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                        void** sharedHandle) override;
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, void** sharedHandle) override;
  HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, void** sharedHandle) override;
  HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                             D3DMULTISAMPLE_TYPE multiSample, uint32_t multiSampleQuality,
                             BOOL lockable, IDirect3DSurface9** surface,
                             void** sharedHandle) override;
  HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, uint32_t multiSampleQuality,
                                    BOOL discard, IDirect3DSurface9** surface,
                                    void** sharedHandle) override;
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DSurface9** surface,
                                      void** sharedHandle) override;
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** decl) override;

  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                        IDirect3DSurface9* destination, const POINT* destinationPoint) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destination) override;
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                      IDirect3DSurface9* destination, const RECT* destinationRect,
                      D3DTEXTUREFILTERTYPE filter) override;
  HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;

  HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT GetScissorRect(RECT* rect) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT GetMaterial(D3DMATERIAL9* material) override;
  HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override;
  HRESULT GetLight(uint32_t index, D3DLIGHT9* light) override;
  HRESULT LightEnable(uint32_t index, BOOL enable) override;
  HRESULT GetLightEnable(uint32_t index, BOOL* enable) override;
  HRESULT SetClipPlane(uint32_t index, const float* plane) override;
  HRESULT GetClipPlane(uint32_t index, float* plane) override;
  HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t value) override;
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t* value) override;

  HRESULT SetFVF(uint32_t fvf) override;
  HRESULT GetFVF(uint32_t* fvf) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) override;
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** decl) override;
  HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                          uint32_t stride) override;
  HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** buffer, uint32_t* offset,
                          uint32_t* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                        uint32_t primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, uint32_t minIndex,
                               uint32_t numVertices, uint32_t startIndex,
                               uint32_t primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t numVertices,
                                 uint32_t primitiveCount, const void* indices,
                                 D3DFORMAT indexFormat, const void* vertices,
                                 uint32_t stride) override;

 private:
  static constexpr uint32_t kTextureStages = 8;
  static constexpr uint32_t kTransforms = 512;

  HRESULT MakeBackBuffer();
  void ResetStates();
  bool Lost();
  // GL state for a draw with the layout; false when no program could be made.
  bool ApplyDrawState(const VertexLayout& layout);
  void ApplyFixedUniforms(const FixedProgram& program);
  void ApplyBlendAndDepth();
  void ApplyClipPlane(const FixedFunctionKey& key);
  // What the stages around an effect's program give it: the projection, the fog colour and the
  // alpha test, for a program that declares them.
  void ApplyExternalUniforms(const FixedFunctionKey& key);
  void ViewSpaceClipPlane(float plane[4]) const;
  // The stages the drawing program samples: the fixed-function ones, or all for an effect's.
  uint32_t SampledStages() const;
  void BindStage(uint32_t stage);
  void BindTargets();
  void BindAttributes(const VertexLayout& layout, uint32_t stride, const uint8_t* base);
  void MarkTargetsDrawn();
  FixedFunctionKey MakeKey(const VertexLayout& layout) const;
  // The layout of the declaration or FVF set; null when neither is.
  const VertexLayout* CurrentLayout() const;
  void AppendBatch(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const uint8_t* vertices,
                   uint32_t vertexCount, uint32_t stride, const uint32_t* indices,
                   uint32_t indexCount);
  // What the pending batch samples of each stage's texture: the texture-coordinate boxes of its
  // draws, or all of it when the coordinates are not plain vertex data inside the texture.
  struct BatchSampling {
    const ImageStorage* storage = nullptr;
    bool whole = false;
    bool filtered = false;                    // a draw reads a texel beyond its coordinates' box
    std::vector<std::array<float, 4>> boxes;  // u0, v0, u1, v1
  };
  void RecordSampling(const uint8_t* vertices, uint32_t vertexCount, uint32_t stride);
  bool SampledBox(uint32_t stage, const uint8_t* vertices, uint32_t vertexCount, uint32_t stride,
                  std::array<float, 4>* box) const;
  bool BatchSamples(uint32_t stage, const ImageStorage& storage, uint32_t level,
                    const RECT* area) const;
  void BeforeImageWrite(const ImageStorage& storage, uint32_t level, const RECT* area) override;
  HRESULT DrawDirect(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const uint8_t* vertices,
                     uint32_t vertexCount, uint32_t stride);
  void AttachForBlit(uint32_t target, GlSurface* surface);
  // Present's copy of the back buffer into the window, scaled only in full screen.
  void BlitToWindow(uint32_t readFramebuffer);
  bool CopyThroughProcessor();
  int SwapInterval() const;

  GlContext* context_;
  std::unique_ptr<GlContext> window_;
  uint32_t windowTexture_ = 0;  // the processor copy's texture and framebuffer in window_
  uint32_t windowFramebuffer_ = 0;
  std::vector<uint8_t> presentPixels_;
  D3DDEVTYPE type_;
  D3DPRESENT_PARAMETERS parameters_;
  DeviceStateShadow states_;
  bool lost_ = false;
  bool inScene_ = false;

  std::vector<D3DMATRIX> transforms_;
  D3DMATERIAL9 material_{};
  std::map<uint32_t, D3DLIGHT9> lights_;
  std::map<uint32_t, bool> lightEnabled_;
  float clipPlanes_[6][4] = {};
  D3DVIEWPORT9 viewport_{};
  RECT scissor_{};
  std::array<IDirect3DBaseTexture9*, kTextureStages> textures_{};
  uint32_t fvf_ = 0;
  VertexLayout fvfLayout_;  // fvf_ decoded when it was set
  GlVertexDeclaration* declaration_ = nullptr;
  GlVertexBuffer* stream_ = nullptr;
  uint32_t streamOffset_ = 0;
  uint32_t streamStride_ = 0;
  GlIndexBuffer* indices_ = nullptr;
  GlSurface* backBuffer_ = nullptr;
  GlSurface* autoDepth_ = nullptr;
  GlSurface* renderTarget_ = nullptr;
  GlSurface* depthStencil_ = nullptr;
  bool targetsDirty_ = true;

  uint32_t vertexArray_ = 0;
  uint32_t streamBuffer_ = 0;
  uint32_t streamIndexBuffer_ = 0;
  uint32_t drawFramebuffer_ = 0;
  uint32_t blitFramebuffers_[2] = {0, 0};
  uint32_t samplers_[kTextureStages] = {};
  uint32_t externalProgram_ = 0;
  // Where the external program takes the device's values, or -1.
  struct ExternalUniforms {
    int32_t clipPlane = -1;    // `u_clipPlane`
    int32_t projection = -1;   // `u_projection`
    int32_t fogColor = -1;     // `u_fogColor`
    int32_t alphaTest = -1;    // `u_alphaTest`
    int32_t fixedStages = -1;  // `u_fixedStages`
  } external_;
  FixedProgramCache programs_;

  std::vector<uint8_t> batchVertices_;
  std::vector<uint32_t> batchIndices_;
  uint32_t batchStride_ = 0;
  uint32_t batchVertexCount_ = 0;
  VertexLayout batchLayout_;
  std::array<BatchSampling, kTextureStages> batchSampling_;
  // The batch's values of the states set since it began; the device holds the newest.
  BatchStateLog batchStates_;
  std::thread::id thread_ = std::this_thread::get_id();  // the one that may send batches
  uint64_t glDrawCalls_ = 0;
};
