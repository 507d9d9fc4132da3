// `D3DTexture`: the engine's reference-counted texture record, shared by path, made blank, from an
// image in memory or from a file, kept across device resets, and drawn as a screen quad.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

class D3DTexture {
 public:
  // Count 1, every other field zero; appended to the texture list.
  D3DTexture();
  D3DTexture(const D3DTexture&) = delete;
  D3DTexture& operator=(const D3DTexture&) = delete;

  // Releases texture and backup, forgets path and name, leaves the texture list. Idempotent.
  void Destroy();
  // Raises the count; returns the new one.
  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 destroys and frees the record. Returns the new count.
  int32_t Release();

  // Blank texture of one level; format 0 is the present parameters' back-buffer format.
  HRESULT Create(uint32_t width, uint32_t height, uint32_t usage, D3DFORMAT format, D3DPOOL pool);
  // From an image file in memory; format 0 is the image's own. `TextureReduction` divides the size.
  HRESULT Create(const void* data, uint32_t size, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                 uint32_t filter, D3DCOLOR colorKey);
  // From an image file (through the image cache); the record keeps the path.
  HRESULT Create(const char* path, uint32_t usage, D3DFORMAT format, D3DPOOL pool, uint32_t filter,
                 D3DCOLOR colorKey);

  // Level 0 into a system-memory copy before a device reset (default pool only).
  HRESULT Backup();
  // Re-creates the device texture after a reset and copies the backup back (black without one).
  HRESULT Restore();

  // Decodes an image into a rectangle of level 0, unscaled.
  HRESULT Load(const void* data, uint32_t size, const RECT& destination);
  // Reads an image file and loads it at (x, y) of the record's level 0 at its own size.
  static HRESULT LoadFileAt(const char* path, D3DTexture* record, int32_t x, int32_t y);
  // Level 0 filled with opaque black.
  HRESULT ColorFill();

  // A two-triangle strip from user memory with the record (or no texture) on stage 0.
  static HRESULT DrawPrimitive(D3DTexture* record, uint32_t fvf, const void* vertices,
                               uint32_t stride);
  // One screen quad at `QuadDepth`, corners moved by -0.5 pixel; `source` in texels (null: whole
  // texture), `destination` in pixels, both as left, top, right, bottom.
  static HRESULT DrawQuad(D3DCOLOR colour, const float* source, D3DTexture* record,
                          const float* destination);
  // The source (null: the image part) stretched into the destination.
  static HRESULT DrawRect(const float* destination, const float* source, D3DTexture* record,
                          D3DCOLOR colour);
  // The source (null: the image part) unscaled with its top-left corner at (x, y).
  static HRESULT DrawAt(const float* source, D3DTexture* record, float x, float y, D3DCOLOR colour);

  int32_t count = 1;
  uint32_t flags = 0;  // bit 0: made blank
  std::string path;    // empty: none
  std::string name;    // empty: none
  IDirect3DTexture9* texture = nullptr;
  IDirect3DTexture9* backup = nullptr;
  uint32_t usage = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  uint32_t filter = 0;
  D3DCOLOR colorKey = 0;  // the key of a load, so that only loads with the same key share
  uint32_t width = 0, height = 0;
  uint32_t imageWidth = 0, imageHeight = 0;
  uint32_t sourceWidth = 0, sourceHeight = 0;

 private:
  ~D3DTexture();
  bool listed_ = false;
};

// Divisor of the sizes of textures made from images; 1 at rest (0 counts as 1). Each thread has
// its own: a worker that decodes small pictures never changes the size of the main thread's.
extern thread_local uint32_t TextureReduction;
// Depth of the quads of `D3DTexture::DrawQuad`.
extern float QuadDepth;

// Option bits of `D3D_FindTexture` and `D3D_LoadTexture`.
inline constexpr uint32_t kFindSkipBlank = 1;  // find: records made blank do not match
inline constexpr uint32_t kLoadAlwaysNew = 1;  // load: never share

// The first record (in creation order) whose path equals `path` ignoring case, whose format equals
// `format` unless it is 0 and whose filter equals `filter` unless it is D3DX_FILTER_NONE. No count
// is raised.
D3DTexture* D3D_FindTexture(const char* path, uint32_t options, D3DFORMAT format, uint32_t filter);
// The same, also matching usage, pool and colour key exactly: what a shared load may hand out.
D3DTexture* D3D_FindTexture(const char* path, uint32_t options, D3DFORMAT format, uint32_t filter,
                            uint32_t usage, D3DPOOL pool, D3DCOLOR colorKey);

// A record of the image file, shared with an equal earlier load unless `options` bit 0 is set.
HRESULT D3D_LoadTexture(const char* path, D3DTexture** out, uint32_t options, uint32_t usage,
                        D3DFORMAT format, uint32_t filter, D3DPOOL pool, D3DCOLOR colorKey);
// A new record with a blank texture.
HRESULT D3D_CreateTexture(D3DTexture** out, uint32_t width, uint32_t height, uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool);
// A new managed record from an image in memory, in its own format, unfiltered, without colour key.
HRESULT D3D_LoadTextureFromMemory(const void* data, uint32_t size, D3DTexture** out);

// Renders to level 0 of the texture, or to the back buffer for null; the stored viewport is set
// again either way.
HRESULT D3D_SetRenderTarget(D3DTexture* texture);
HRESULT D3D_SetTexture(D3DTexture* texture, uint32_t stage);

// The texture list (creation order). Only under `GraphicsLock`.
std::vector<D3DTexture*>& TextureList();
