// The texture library's image entry points on top of the device's textures and surfaces: files are
// decoded on the processor, scaled and converted there, and written through surface locks, or
// handed to the texture whole where the level's bytes are the picture's own.
#include "platform/d3dx/d3dx_tex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "platform/d3dx/d3dx_tex_pixels.h"
#include "platform/d3dx/decoded_ahead.h"
#include "platform/fs/file.h"

namespace {

// A BGRA picture on the processor, rows packed.
struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> bgra;
};

// Levels from the larger side down to 1x1: 256x64 gives 9, as does 300x200. The 1 keeps a size of
// zero from giving no levels.
uint32_t FullChain(uint32_t width, uint32_t height) {
  return std::bit_width(std::max({width, height, 1u}));
}
// The next level's side, rounded down but not below 1: 5 becomes 2, and 1 stays 1.
uint32_t Half(uint32_t size) { return std::max(1u, size / 2); }

bool RectInside(const RECT& rect, uint32_t width, uint32_t height) {
  // The signed tests come first, so the casts to unsigned see no negative value. An empty or
  // reversed rectangle is refused, which lets callers subtract the sides without wrapping.
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         uint32_t(rect.right) <= width && uint32_t(rect.bottom) <= height;
}

RECT WholeOr(const RECT* rect, uint32_t width, uint32_t height) {
  // A rectangle given by the caller is returned unchecked; RectInside has to follow before it is
  // used.
  return rect != nullptr ? *rect : RECT{0, 0, LONG(width), LONG(height)};
}

// Expects a rectangle that RectInside has accepted for this picture.
Picture Crop(const Picture& picture, const RECT& rect) {
  Picture out{uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top), {}};
  out.bgra.resize(size_t(out.width) * out.height * 4);
  for (uint32_t y = 0; y < out.height; ++y) {
    // The offset is counted in pixels, then turned into bytes: with a width of 8, left 2 and top
    // 1, the first row starts at (1 * 8 + 2) * 4 = 40.
    const uint8_t* from =
        picture.bgra.data() + ((size_t(rect.top) + y) * picture.width + rect.left) * 4;
    std::memcpy(out.bgra.data() + size_t(y) * out.width * 4, from, size_t(out.width) * 4);
  }
  return out;
}

// A picture already of the size is handed on, not copied: a copy of a large picture costs its
// allocation's page faults as well as the bytes.
Picture Scale(Picture picture, uint32_t width, uint32_t height, uint32_t filter) {
  if (picture.width == width && picture.height == height) return picture;
  // Only D3DX_DEFAULT is replaced here; any other filter value goes to ScaleImage as it is.
  if (filter == D3DX_DEFAULT) filter = D3DX_FILTER_TRIANGLE;
  return {width, height,
          ScaleImage(picture.bgra.data(), picture.width, picture.height, picture.width * 4, width,
                     height, filter)};
}

// ApplyColorKey works on a DecodedImage, so the pixels are moved into one and back again, without
// a copy.
void KeyOut(Picture* picture, D3DCOLOR colorKey) {
  DecodedImage keyed;
  keyed.pixels = std::move(picture->bgra);
  ApplyColorKey(&keyed, colorKey);
  picture->bgra = std::move(keyed.pixels);
}

// Reads a rectangle, or the whole surface when rect is null, as packed BGRA. The description
// handed back is that of the whole surface; the picture has the rectangle's size.
HRESULT ReadSurface(IDirect3DSurface9* surface, const RECT* rect, Picture* picture,
                    D3DSURFACE_DESC* desc) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  HRESULT hr = surface->GetDesc(desc);
  if (FAILED(hr)) return hr;
  const RECT area = WholeOr(rect, desc->Width, desc->Height);
  const uint32_t pixelBytes = ConvertiblePixelBytes(desc->Format);
  // Checked before the lock, so a format without a conversion is refused with nothing to unlock.
  if (!RectInside(area, desc->Width, desc->Height) || pixelBytes == 0) return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked{};
  hr = surface->LockRect(&locked, &area, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  picture->width = uint32_t(area.right - area.left);
  picture->height = uint32_t(area.bottom - area.top);
  picture->bgra.resize(size_t(picture->width) * picture->height * 4);
  for (uint32_t y = 0; y < picture->height; ++y) {
    // The lock's pointer is already at the rectangle's top left corner, and Pitch may be larger
    // than the row's own bytes, so rows are stepped by Pitch.
    const auto* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    PixelsToBgra(desc->Format, row, picture->width,
                 picture->bgra.data() + size_t(y) * picture->width * 4);
  }
  surface->UnlockRect();
  return D3D_OK;
}

// Writes a picture of exactly the rectangle's size.
HRESULT WriteSurface(IDirect3DSurface9* surface, const RECT& area, const Picture& picture) {
  D3DSURFACE_DESC desc{};
  HRESULT hr = surface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  // The surface's own format decides the conversion. Without one the call fails before the lock,
  // and the surface keeps its contents.
  if (ConvertiblePixelBytes(desc.Format) == 0) return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked{};
  hr = surface->LockRect(&locked, &area, 0);
  if (FAILED(hr)) return hr;
  for (uint32_t y = 0; y < picture.height; ++y) {
    auto* row = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    PixelsFromBgra(desc.Format, picture.bgra.data() + size_t(y) * picture.width * 4, picture.width,
                   row);
  }
  return surface->UnlockRect();
}

// A surface the device cannot lock (a default-pool texture level) is filled through a
// system-memory copy.
HRESULT WriteLevel(IDirect3DDevice9* device, IDirect3DTexture9* texture, uint32_t level,
                   const Picture& picture) {
  IDirect3DSurface9* surface = nullptr;
  HRESULT hr = texture->GetSurfaceLevel(level, &surface);
  if (FAILED(hr)) return hr;
  // The picture must already have the level's size: the staging path below copies the whole
  // surface.
  const RECT whole{0, 0, LONG(picture.width), LONG(picture.height)};
  hr = WriteSurface(surface, whole, picture);
  // Any failure of the direct write leads here, not just a refused lock. Without a device there is
  // no second way, and the first error is returned.
  if (FAILED(hr) && device != nullptr) {
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    IDirect3DSurface9* staging = nullptr;
    hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                             D3DPOOL_SYSTEMMEM, &staging, nullptr);
    // Each step runs only if the one before succeeded, so hr ends as the first error. The releases
    // below run either way.
    if (SUCCEEDED(hr)) hr = WriteSurface(staging, whole, picture);
    if (SUCCEEDED(hr)) hr = device->UpdateSurface(staging, nullptr, surface, nullptr);
    if (staging != nullptr) staging->Release();
  }
  surface->Release();
  return hr;
}

// A picture whose bytes are the level's in the texture's format (BGRA rows for A8R8G8B8, the same
// with opaque alpha for X8R8G8B8) becomes the level's bytes without a copy. True when the texture
// took it: the picture is then empty. When false the level is still to be written, and the bytes
// the lock path writes are the same, the alpha of X8R8G8B8 being opaque either way.
bool HandOver(IDirect3DTexture9* texture, uint32_t level, D3DFORMAT format, Picture* picture) {
  if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return false;
  D3DSURFACE_DESC desc{};
  // The texture would take the bytes as its level, so their count has to match; a picture of
  // another size goes through WriteLevel.
  if (FAILED(texture->GetLevelDesc(level, &desc)) || desc.Width != picture->width ||
      desc.Height != picture->height) {
    return false;
  }
  if (format == D3DFMT_X8R8G8B8) {
    // In BGRA order the alpha is the fourth byte of each pixel, hence the start at 3 and the step
    // of 4.
    for (size_t i = 3; i < picture->bgra.size(); i += 4) picture->bgra[i] = 0xFF;
  }
  return texture->TakeLevelBytes(level, &picture->bgra);
}

// Depth is always 1 and the resource type a plain texture, whatever the file holds.
void FillInfo(const ImageFileInfo& image, D3DXIMAGE_INFO* info) {
  *info = {image.width,      image.height,    1, image.mipLevels, image.format,
           D3DRTYPE_TEXTURE, image.fileFormat};
}

HRESULT Decode(const void* data, uint32_t size, DecodedImage* image) {
  if (data == nullptr || size == 0) return D3DERR_INVALIDCALL;
  const std::span bytes(static_cast<const uint8_t*>(data), size);
  bool decoded = false;
  // TakeDecodedAhead's return value says whether it had a result for these bytes, and decoded says
  // whether that result is a picture. A failure found ahead is therefore final and not decoded a
  // second time.
  if (!TakeDecodedAhead(bytes, image, &decoded)) decoded = DecodeImageFile(bytes, image);
  if (!decoded) return D3DXERR_INVALIDDATA;
  return D3D_OK;
}

// The size the device can hold: powers of two when it needs them, within its largest texture.
void FitToDevice(IDirect3DDevice9* device, uint32_t mipLevels, uint32_t* width, uint32_t* height) {
  D3DCAPS9 caps{};
  // Without capabilities the size is left as asked, and creating the texture decides.
  if (device == nullptr || FAILED(device->GetDeviceCaps(&caps))) return;
  // The conditional capability allows other sizes only without a mip chain. On such a device
  // 300x200 stays as it is when one level is asked for, but becomes 512x256 for a full chain,
  // asked for as 0 or D3DX_DEFAULT.
  const bool conditional =
      (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0 && mipLevels == 1;
  if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0 && !conditional) {
    *width = std::bit_ceil(*width);
    *height = std::bit_ceil(*height);
  }
  // The limit is applied after the rounding, and to each side on its own, so proportions can
  // change: 4096x1024 under a limit of 2048 becomes 2048x1024. A limit of 0 is taken as none.
  if (caps.MaxTextureWidth != 0) *width = std::min(*width, caps.MaxTextureWidth);
  if (caps.MaxTextureHeight != 0) *height = std::min(*height, caps.MaxTextureHeight);
}

uint32_t ChooseSide(uint32_t asked, uint32_t image) {
  // An unspecified side is rounded up to a power of two, so 300 becomes 512; the two values tested
  // next keep the image's exact side. FitToDevice may still change the outcome.
  if (asked == 0 || asked == D3DX_DEFAULT) return std::bit_ceil(image);
  if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) return image;
  return asked;
}

// The format asked for, else the image's own as a texture holds it (24-bit pixels in 32 bits); a
// format the conversions cannot write becomes A8R8G8B8.
D3DFORMAT ChooseFormat(D3DFORMAT asked, const ImageFileInfo& image) {
  D3DFORMAT format = asked;
  if (asked == D3DFMT_UNKNOWN || asked == D3DFORMAT(D3DX_DEFAULT)) {
    format = image.format == D3DFMT_R8G8B8 ? D3DFMT_X8R8G8B8 : image.format;
  }
  // This keeps FillLevels working on the created texture, since WriteSurface refuses formats
  // without a conversion.
  return ConvertiblePixelBytes(format) != 0 ? format : D3DFMT_A8R8G8B8;
}

// Formats whose bytes hold each channel they keep as the picture's byte: a level made from the
// bytes of the level above it equals one made from the picture, since the filters take each
// channel on its own.
bool KeepsWholeBytes(D3DFORMAT format) {
  // A format with fewer bits per channel, such as R5G6B5, is left out: levels made from its stored
  // bytes would inherit the rounding, where FillLevels scales from the full picture.
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8B8G8R8 ||
         format == D3DFMT_X8B8G8R8 || format == D3DFMT_R8G8B8;
}

// Makes a level from the bytes of the level above it, as the loop below makes it from the picture.
IDirect3DTexture9::LevelMaker LevelFromAbove(D3DFORMAT format, uint32_t mipFilter) {
  // The format and filter are captured by value because the texture may call this long after
  // FillLevels has returned.
  return [format, mipFilter](const uint8_t* above, uint32_t aboveWidth, uint32_t aboveHeight,
                             uint8_t* level, uint32_t width, uint32_t height) {
    std::vector<uint8_t> bgra;
    const uint8_t* from = above;
    // A8R8G8B8 bytes are already BGRA and are scaled in place of a converted copy.
    if (format != D3DFMT_A8R8G8B8) {
      bgra.resize(size_t(aboveWidth) * aboveHeight * 4);
      // All rows are converted as one run of pixels, which holds because the level's bytes are
      // packed without padding between rows. The write back below counts on the same.
      PixelsToBgra(format, above, aboveWidth * aboveHeight, bgra.data());
      from = bgra.data();
    }
    const std::vector<uint8_t> scaled =
        ScaleImage(from, aboveWidth, aboveHeight, aboveWidth * 4, width, height, mipFilter);
    PixelsFromBgra(format, scaled.data(), width * height, level);
  };
}

// Fills every level from a picture that already has level 0's size. The picture is taken by value
// because it is used up: handed to the texture or replaced by each smaller level in turn.
HRESULT FillLevels(IDirect3DDevice9* device, IDirect3DTexture9* texture, Picture level,
                   uint32_t mipFilter) {
  if (mipFilter == D3DX_DEFAULT) mipFilter = D3DX_FILTER_BOX;
  const uint32_t levels = texture->GetLevelCount();
  D3DSURFACE_DESC desc{};
  HRESULT hr = texture->GetLevelDesc(0, &desc);
  if (FAILED(hr)) return hr;
  // Level 0 of a single level is the picture's last use.
  if (levels == 1) {
    return HandOver(texture, 0, desc.Format, &level) ? D3D_OK
                                                     : WriteLevel(device, texture, 0, level);
  }
  // The first level the loop at the end still has to write.
  uint32_t first = 0;
  if (KeepsWholeBytes(desc.Format)) {
    // The lower levels are made when something first reads them: the menus draw their pictures
    // at their size, without a mip filter.
    const bool handed = HandOver(texture, 0, desc.Format, &level);
    // Only a picture that was not handed over still has its bytes, so handed also tells below
    // whether they must be read back.
    if (!handed) hr = WriteLevel(device, texture, 0, level);
    // One return serves two outcomes: a failed write, or a texture that agreed to make its lower
    // levels later, when hr is a success. The offer is made only once level 0 is in place.
    if (FAILED(hr) || texture->DeferLowerLevels(LevelFromAbove(desc.Format, mipFilter))) return hr;
    // A texture that took level 0 and cannot wait: the lower levels come from level 0 as it
    // holds it.
    if (handed) {
      IDirect3DSurface9* top = nullptr;
      hr = texture->GetSurfaceLevel(0, &top);
      // The handover left the picture empty, so its size and bytes are filled again before the
      // loop halves them.
      if (SUCCEEDED(hr)) hr = ReadSurface(top, nullptr, &level, &desc);
      if (top != nullptr) top->Release();
      if (FAILED(hr)) return hr;
    }
    first = 1;
  }
  for (uint32_t i = first; i < levels; ++i) {
    if (i > 0) {
      // Each level comes from the one above it, kept as full BGRA and not read back from the
      // texture. From 256x64 the sizes run 128x32, 64x16 and so on to 4x1, 2x1 and 1x1.
      const uint32_t width = Half(level.width), height = Half(level.height);
      level = Scale(std::move(level), width, height, mipFilter);
    }
    hr = WriteLevel(device, texture, i, level);
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

HRESULT EncodeSurface(D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                      const RECT* sourceRect, std::vector<uint8_t>* file) {
  // Refused before the surface is locked and converted for a file type this function does not
  // write.
  if (format != D3DXIFF_BMP && format != D3DXIFF_JPG && format != D3DXIFF_TGA &&
      format != D3DXIFF_PNG) {
    return D3DERR_INVALIDCALL;
  }
  Picture picture;
  D3DSURFACE_DESC desc{};
  const HRESULT hr = ReadSurface(surface, sourceRect, &picture, &desc);
  if (FAILED(hr)) return hr;
  // The picture has an alpha byte in any case, so the surface's format has to say whether it
  // carries meaning for the file.
  const bool keepAlpha = FormatKeepsAlpha(desc.Format);
  const uint32_t pitch = picture.width * 4;
  return EncodeImageFile(format, picture.bgra.data(), picture.width, picture.height, pitch,
                         keepAlpha, file)
             ? D3D_OK
             : E_FAIL;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, uint32_t size, D3DXIMAGE_INFO* info) {
  if (data == nullptr || size == 0 || info == nullptr) return D3DERR_INVALIDCALL;
  ImageFileInfo image;
  if (!ReadImageFileInfo(std::span(static_cast<const uint8_t*>(data), size), &image))
    return D3DXERR_INVALIDDATA;
  // Reached only after a successful read: on an error the caller's structure is left untouched.
  FillInfo(image, info);
  return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                          uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture) {
  if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  width = std::max(width, 1u);
  height = std::max(height, 1u);
  // The size is settled before the levels are counted, since rounding up can lengthen the chain:
  // 300 has 9 levels and 512 has 10.
  FitToDevice(device, mipLevels, &width, &height);
  const uint32_t chain = FullChain(width, height);
  // A count beyond the full chain is cut to it: 20 levels asked for 256x64 become 9.
  const uint32_t levels =
      mipLevels == 0 || mipLevels == D3DX_DEFAULT ? chain : std::min(mipLevels, chain);
  return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                            uint32_t size, uint32_t width, uint32_t height,
                                            uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mipFilter,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture) {
  if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  DecodedImage image;
  HRESULT hr = Decode(data, size, &image);
  if (FAILED(hr)) return hr;
  // Describes the file as decoded, before scaling and format choice, and stays filled in even if a
  // later step fails.
  if (sourceInfo != nullptr) FillInfo(image.info, sourceInfo);
  // The key is applied before any scaling, as a filter would mix the key colour with its
  // neighbours into shades that no longer match it.
  ApplyColorKey(&image, colorKey);
  width = ChooseSide(width, image.width());
  height = ChooseSide(height, image.height());
  // Only the number of levels comes from the file; their contents are scaled down from the picture
  // in FillLevels.
  if (mipLevels == D3DX_FROM_FILE) mipLevels = image.info.mipLevels;
  IDirect3DTexture9* made = nullptr;
  hr = D3DXCreateTexture(device, width, height, mipLevels, usage, ChooseFormat(format, image.info),
                         pool, &made);
  if (FAILED(hr)) return hr;
  D3DSURFACE_DESC desc{};
  // The created size can differ from the one asked for, after FitToDevice, so the picture is
  // scaled to what the texture reports.
  made->GetLevelDesc(0, &desc);
  // Braced initialisers are evaluated from left to right, so both sides are read before the pixels
  // are moved out.
  Picture picture{image.width(), image.height(), std::move(image.pixels)};
  hr = FillLevels(device, made, Scale(std::move(picture), desc.Width, desc.Height, filter),
                  mipFilter);
  if (FAILED(hr)) {
    // The caller's pointer is still null here and is set only for a completely filled texture.
    made->Release();
    return hr;
  }
  *texture = made;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, uint32_t size,
                                          IDirect3DTexture9** texture) {
  // The defaults mean sides rounded up to powers of two, a full mip chain, the image's own format
  // where it can be written, the managed pool and no colour key.
  return D3DXCreateTextureFromFileInMemoryEx(
      device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}

HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* destination,
                                        const PALETTEENTRY* destinationPalette,
                                        const RECT* destinationRect, const void* data,
                                        uint32_t size, const RECT* sourceRect, uint32_t filter,
                                        D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo) {
  if (destination == nullptr) return D3DERR_INVALIDCALL;
  DecodedImage image;
  HRESULT hr = Decode(data, size, &image);
  if (FAILED(hr)) return hr;
  if (sourceInfo != nullptr) FillInfo(image.info, sourceInfo);
  D3DSURFACE_DESC desc{};
  hr = destination->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  const RECT from = WholeOr(sourceRect, image.width(), image.height());
  const RECT to = WholeOr(destinationRect, desc.Width, desc.Height);
  // Both rectangles are checked before any pixel work: Crop would otherwise read outside the
  // picture, and the subtractions below could wrap.
  if (!RectInside(from, image.width(), image.height()) ||
      !RectInside(to, desc.Width, desc.Height)) {
    return D3DERR_INVALIDCALL;
  }
  ApplyColorKey(&image, colorKey);
  // Cropping before scaling keeps pixels outside the source rectangle from bleeding into the edges
  // through the filter.
  Picture picture = Crop({image.width(), image.height(), std::move(image.pixels)}, from);
  picture =
      Scale(std::move(picture), uint32_t(to.right - to.left), uint32_t(to.bottom - to.top), filter);
  return WriteSurface(destination, to, picture);
}

namespace {

// The caller guarantees equal formats and equal rectangle sizes; nothing here checks them.
HRESULT CopyBytes(IDirect3DSurface9* destination, const RECT& to, IDirect3DSurface9* source,
                  const RECT& from, uint32_t pixelBytes) {
  D3DLOCKED_RECT in{}, out{};
  HRESULT hr = source->LockRect(&in, &from, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  hr = destination->LockRect(&out, &to, 0);
  if (FAILED(hr)) {
    // The source is already locked at this point and has to be let go before leaving.
    source->UnlockRect();
    return hr;
  }
  const size_t rowBytes = size_t(from.right - from.left) * pixelBytes;
  for (LONG y = 0; y < from.bottom - from.top; ++y) {
    // Copied row by row because the two surfaces may have different pitches.
    std::memcpy(static_cast<uint8_t*>(out.pBits) + size_t(y) * out.Pitch,
                static_cast<const uint8_t*>(in.pBits) + size_t(y) * in.Pitch, rowBytes);
  }
  destination->UnlockRect();
  source->UnlockRect();
  return D3D_OK;
}

// Bytes per pixel of formats copied as they are, converted or not.
uint32_t RawPixelBytes(D3DFORMAT format) {
  if (const uint32_t bytes = ConvertiblePixelBytes(format)) return bytes;
  // For formats that have no conversion, this size serves only the straight copy between equal
  // formats and sizes. Scaling or keying them ends with ReadSurface's refusal. A result of 0 rules
  // out the straight copy.
  switch (format) {
    case D3DFMT_R16F: return 2;
    case D3DFMT_R32F:
    case D3DFMT_G16R16F:
    case D3DFMT_G16R16: return 4;
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F: return 8;
    case D3DFMT_A32B32G32R32F: return 16;
    default: return 0;
  }
}

}  // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destination,
                                   const PALETTEENTRY* destinationPalette,
                                   const RECT* destinationRect, IDirect3DSurface9* source,
                                   const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
                                   uint32_t filter, D3DCOLOR colorKey) {
  if (destination == nullptr || source == nullptr) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC fromDesc{}, toDesc{};
  if (FAILED(source->GetDesc(&fromDesc)) || FAILED(destination->GetDesc(&toDesc)))
    return D3DERR_INVALIDCALL;
  const RECT from = WholeOr(sourceRect, fromDesc.Width, fromDesc.Height);
  const RECT to = WholeOr(destinationRect, toDesc.Width, toDesc.Height);
  if (!RectInside(from, fromDesc.Width, fromDesc.Height) ||
      !RectInside(to, toDesc.Width, toDesc.Height)) {
    return D3DERR_INVALIDCALL;
  }
  const bool sameSize =
      from.right - from.left == to.right - to.left && from.bottom - from.top == to.bottom - to.top;
  const uint32_t rawBytes = RawPixelBytes(fromDesc.Format);
  // The straight copy keeps the exact bits and needs no conversion. A colour key rules it out,
  // because the pixels must then be looked at one by one.
  if (fromDesc.Format == toDesc.Format && sameSize && colorKey == 0 && rawBytes != 0) {
    return CopyBytes(destination, to, source, from, rawBytes);
  }
  Picture picture;
  HRESULT hr = ReadSurface(source, &from, &picture, &fromDesc);
  if (FAILED(hr)) return hr;
  // Keyed before scaling, for the same reason as when loading from a file.
  KeyOut(&picture, colorKey);
  picture =
      Scale(std::move(picture), uint32_t(to.right - to.left), uint32_t(to.bottom - to.top), filter);
  return WriteSurface(destination, to, picture);
}

HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** file, D3DXIMAGE_FILEFORMAT format,
                                      IDirect3DSurface9* surface, const PALETTEENTRY* palette,
                                      const RECT* sourceRect) {
  if (file == nullptr) return D3DERR_INVALIDCALL;
  *file = nullptr;
  std::vector<uint8_t> bytes;
  // The file is built in memory first, so a failure leaves the caller with the null set above.
  const HRESULT hr = EncodeSurface(format, surface, sourceRect, &bytes);
  if (FAILED(hr)) return hr;
  *file = new ID3DXBuffer(std::move(bytes));
  return D3D_OK;
}

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format,
                               IDirect3DSurface9* surface, const PALETTEENTRY* palette,
                               const RECT* sourceRect) {
  if (path == nullptr || *path == '\0') return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  // Encoding is complete before the path is touched, so a surface that cannot be read or encoded
  // leaves an existing file as it was.
  const HRESULT hr = EncodeSurface(format, surface, sourceRect, &bytes);
  if (FAILED(hr)) return hr;
  return platform::WriteFileAtomically(path, bytes.data(), bytes.size()) ? D3D_OK : E_FAIL;
}

HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** file, D3DXIMAGE_FILEFORMAT format,
                                      IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette) {
  if (file == nullptr) return D3DERR_INVALIDCALL;
  *file = nullptr;
  // The cast gives null for a null pointer and for textures of another kind, such as cube
  // textures, and both are refused.
  auto* plain = dynamic_cast<IDirect3DTexture9*>(texture);
  if (plain == nullptr) return D3DERR_INVALIDCALL;
  IDirect3DSurface9* level = nullptr;
  HRESULT hr = plain->GetSurfaceLevel(0, &level);
  if (FAILED(hr)) return hr;
  // Only the top level is saved. The reference from GetSurfaceLevel is given back whether or not
  // this succeeds.
  hr = D3DXSaveSurfaceToFileInMemory(file, format, level, palette, nullptr);
  level->Release();
  return hr;
}
