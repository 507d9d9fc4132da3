// The texture library's image entry points: image facts from a file in memory, textures and
// surfaces loaded from files or other surfaces, and surfaces and textures saved as image files.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_buffer.h"
#include "platform/d3dx/d3dx_image.h"

inline constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

struct D3DXIMAGE_INFO {
  uint32_t Width;
  uint32_t Height;
  uint32_t Depth;
  uint32_t MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Palettes are never used: every palette argument is null.
struct PALETTEENTRY;

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, uint32_t size, D3DXIMAGE_INFO* info);

// A texture of the given size (0 means 1), levels (0 or D3DX_DEFAULT: a full chain), usage, format
// and pool, with the size widened to powers of two when the device requires them.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                          uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture);

// A texture from an image file: width and height 0 or D3DX_DEFAULT take the image's size rounded up
// to powers of two, D3DX_DEFAULT_NONPOW2 the size itself; format D3DFMT_UNKNOWN takes the image's
// own (one the device can hold); the image is scaled to level 0 with `filter` (D3DX_DEFAULT:
// triangle), each further level is reduced from the one above with `mipFilter` (D3DX_DEFAULT: box).
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                            uint32_t size, uint32_t width, uint32_t height,
                                            uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mipFilter,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, uint32_t size,
                                          IDirect3DTexture9** texture);

// The image (or its source rectangle) scaled with `filter` into the destination rectangle of a
// surface (null rectangles: whole image, whole surface).
HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* destination,
                                        const PALETTEENTRY* destinationPalette,
                                        const RECT* destinationRect, const void* data,
                                        uint32_t size, const RECT* sourceRect, uint32_t filter,
                                        D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo);

// One surface into another. Equal formats and sizes without a colour key copy the bytes as they are
// (so float targets survive a copy); other pairs go through 32-bit colour.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destination,
                                   const PALETTEENTRY* destinationPalette,
                                   const RECT* destinationRect, IDirect3DSurface9* source,
                                   const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
                                   uint32_t filter, D3DCOLOR colorKey);

// A surface (or a rectangle of it) as a BMP, JPEG, TGA or PNG file; the path is a game path.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format,
                               IDirect3DSurface9* surface, const PALETTEENTRY* palette,
                               const RECT* sourceRect);
HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** file, D3DXIMAGE_FILEFORMAT format,
                                      IDirect3DSurface9* surface, const PALETTEENTRY* palette,
                                      const RECT* sourceRect);
// Level 0 of a texture as an image file in memory.
HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** file, D3DXIMAGE_FILEFORMAT format,
                                      IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette);
