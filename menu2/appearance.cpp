/*
 * Turns widget looks into textured quads and draws them through Direct3D 9. Changing an image,
 * source rectangle or position only marks the geometry; the next DrawAppearance rebuilds it in
 * local pixels and then draws it. Drawing applies the offset, scale and opacity to a copy of the
 * vertices, so moving or fading a widget through the draw parameters needs no rebuild. Images are
 * shared pointers around reference-counted texture records, released when the last holder lets go.
 */
#include "menu2/appearance.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <mutex>
#include <string>

#include "core/path_table.h"
#include "core/utilities.h"
#include "media/device/d3d_application.h"
#include "media/graphic/graphic_records.h"
#include "media/graphic/render_guards.h"
#include "menu2/full_size_textures.h"
#include "menu2/widget_tree.h"
#include "platform/d3dx/d3dx_tex.h"

namespace menu2 {

using orvane::graphic::current_device;

// The matrix is worked out once per parameter object. Changes to x, y or scale after the first
// call have no effect until `cached` is set back to null.
const D3DXMATRIX& AppearanceDrawParams::Transform() {
  if (cached != nullptr) return *cached;
  D3DXMatrixIdentity(&transform);
  if (x != 0.0f || y != 0.0f || scale != 1.0f) {
    D3DXMATRIX translation;
    // Scaling comes first so that the offset itself is not scaled: a local x of 10 with scale 2
    // and offset 100 lands on 120, where the other order would give 220.
    D3DXMatrixScaling(&transform, scale, scale, 1.0f);
    D3DXMatrixTranslation(&translation, x, y, 0.0f);
    D3DXMatrixMultiply(&transform, &transform, &translation);
  }
  // Points into this same object, so it is good only as long as the object lives.
  cached = &transform;
  return transform;
}

CAppearance::CAppearance() : serial(TakeSerial()) {}
CAppearance::~CAppearance() { ReturnSerial(); }

void DrawAppearance(CAppearance* appearance, AppearanceDrawParams& params) {
  if (appearance->dirty != 0) {
    // Cleared before the rebuild, so a setter called from within Rebuild marks the geometry again
    // for the next draw.
    appearance->dirty = 0;
    appearance->Rebuild();
  }
  appearance->Draw(params);
}

UiImage LoadUiImageShared(const char* name) {
  // A leading backslash or a colon anywhere, as in a drive path, makes the name absolute and skips
  // the image folder.
  const bool absolute = name[0] == '\\' || std::string(name).find(':') != std::string::npos;
  const std::string path = absolute ? name : BuildPath(PathKey::kBitmap, name);
  D3DTexture* record = nullptr;
  {
    // Taken before the full-size guard and let go after it, so the guard's whole lifetime falls
    // under the graphics lock.
    std::lock_guard lock(GraphicsLock());
    const FullSizeTextures fullSize;
    if (FAILED(D3D_LoadTexture(path.c_str(), &record, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                               D3DPOOL_MANAGED, 0))) {
      return nullptr;
    }
  }
  // The load can succeed with a record that has no device texture; its reference must be given
  // back here, as no shared pointer owns it yet.
  if (record->texture == nullptr) {
    record->Release();
    return nullptr;
  }
  return UiImage(record, [](D3DTexture* texture) { texture->Release(); });
}

// The cache holds weak pointers, so it keeps no frame alive itself. A failed load stores an empty
// one and is tried again on the next call. The index is not checked and must be 0 to 5.
UiImage FrameImage(int index) {
  static std::array<std::weak_ptr<D3DTexture>, 6> frames;
  UiImage image = frames[index].lock();
  if (image == nullptr) {
    image = LoadUiImageShared(("frame" + std::to_string(index)).c_str());
    frames[index] = image;
  }
  return image;
}

D3DCOLOR OpacityColour(float opacity) {
  if (opacity <= 0.0f) return 0x00FFFFFF;
  if (opacity >= 1.0f) return 0xFFFFFFFF;
  // Adding 0.5 rounds to the nearest step: opacity 0.5 gives 128, so the colour is 0x80FFFFFF.
  const int alpha = std::clamp(static_cast<int>(opacity * 255.0f + 0.5f), 0, 255);
  return static_cast<D3DCOLOR>(alpha) << 24 | 0xFFFFFF;
}

// Only the top byte changes: alpha 128 at opacity 0.5 becomes 64, while red, green and blue pass
// through.
D3DCOLOR ScaleAlpha(D3DCOLOR colour, float opacity) {
  if (opacity <= 0.0f) return colour & 0xFFFFFF;
  if (opacity >= 1.0f) return colour;
  const float alpha = static_cast<float>(colour >> 24) / 255.0f * opacity * 255.0f + 0.5f;
  return static_cast<D3DCOLOR>(std::clamp(static_cast<int>(alpha), 0, 255)) << 24 |
         (colour & 0xFFFFFF);
}

// Direct3D 9 puts pixel centres on whole coordinates, so edges belong half a pixel before them: a
// quad from 9.5 to 19.5 covers pixels 10 to 19.
float AlignPixel(float a) { return RoundHalfAwayF(a) - 0.5f; }

// The corner order must stay as it is, since both the fan and the index pattern in Draw rely on
// it. White is a placeholder that Draw overwrites.
void QuadPiece::AddQuad(float l, float t, float r, float b, float u0, float v0, float u1,
                        float v1) {
  const D3DCOLOR white = 0xFFFFFFFF;
  local.push_back({l, t, 0.0f, 1.0f, white, u0, v0});
  local.push_back({r, t, 0.0f, 1.0f, white, u1, v0});
  local.push_back({r, b, 0.0f, 1.0f, white, u1, v1});
  local.push_back({l, b, 0.0f, 1.0f, white, u0, v1});
}

namespace {

// 0, 1, 2, 2, 3, 0 per quad.
const std::vector<uint16_t>& QuadIndices(size_t quads) {
  // Grows to the largest count asked for and is kept, so it may hold more than the caller needs.
  // Quad 1 adds 4, 5, 6, 6, 7, 4. Sixteen-bit indices reach at most 16384 quads.
  static std::vector<uint16_t> indices;
  for (size_t q = indices.size() / 6; q < quads; ++q) {
    const auto base = static_cast<uint16_t>(q * 4);
    for (uint16_t i : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<uint16_t>(base + i));
  }
  return indices;
}

}  // namespace

void QuadPiece::Draw(AppearanceDrawParams& params) const {
  IDirect3DDevice9* device = current_device();
  if (local.empty() || image == nullptr || params.opacity <= 0.0f || device == nullptr) return;
  const D3DXMATRIX& transform = params.Transform();
  const D3DCOLOR colour = OpacityColour(params.opacity);
  // A copy, because `local` must stay in widget pixels for later draws with other parameters.
  // Vertices with XYZRHW bypass the device's transforms, so the matrix is applied here.
  std::vector<TexturedVertex> screen(local);
  for (TexturedVertex& v : screen) {
    D3DXVECTOR3 p(v.x, v.y, 0.0f);
    D3DXVec3TransformCoord(&p, &p, &transform);
    v.x = p.x;
    v.y = p.y;
    v.colour = colour;
  }
  device->SetFVF(kTexturedFvf);
  device->SetTexture(0, image->texture);
  const auto quads = static_cast<uint32_t>(screen.size() / 4);
  if (quads == 1) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, screen.data(), sizeof(TexturedVertex));
    return;
  }
  device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, quads * 4, quads * 2,
                                 QuadIndices(quads).data(), D3DFMT_INDEX16, screen.data(),
                                 sizeof(TexturedVertex));
}

CImageAppearance::CImageAppearance(float x, float y) : x_(x), y_(y) {}

void CImageAppearance::SetImage(const UiImage& image) {
  dirty = 1;
  if (image == nullptr || image->texture == nullptr) {
    // Without a usable image the source returns to whole-picture mode, so an earlier SetSourceRect
    // does not carry over to the next image.
    piece_.image = nullptr;
    source_ = FloatRect{};
    uScale_ = vScale_ = 1.0f;
    wholeImage_ = 1;
    return;
  }
  piece_.image = image;
  const D3DTexture& t = *image;
  // Texture coordinate per source pixel: a picture 600 wide, stored 300 wide in a 512 texture,
  // gives 300 / 512 / 600, so source x 600 maps to about 0.586. FLT_MIN keeps the scale above
  // zero.
  uScale_ = std::max(static_cast<float>(t.imageWidth) / static_cast<float>(t.width) /
                         static_cast<float>(t.sourceWidth),
                     FLT_MIN);
  vScale_ = std::max(static_cast<float>(t.imageHeight) / static_cast<float>(t.height) /
                         static_cast<float>(t.sourceHeight),
                     FLT_MIN);
  // A rectangle chosen through SetSourceRect survives a change of image.
  if (wholeImage_ != 0) {
    source_ = FloatRect{0.0f, 0.0f, static_cast<float>(t.sourceWidth),
                        static_cast<float>(t.sourceHeight)};
  }
}

void CImageAppearance::SetSourceRect(const FloatRect& rect) {
  wholeImage_ = 0;
  source_ = rect;
  dirty = 1;
}

void CImageAppearance::SetPosition(float x, float y) {
  Set(x_, x);
  Set(y_, y);
}

void CImageAppearance::Rebuild() {
  piece_.Clear();
  if (piece_.image == nullptr) return;
  // The position is rounded before the size is added, so the width does not vary with the
  // fraction: x 10.4 and width 32 give edges 9.5 and 41.5.
  const float rx = RoundHalfAwayF(x_), ry = RoundHalfAwayF(y_);
  piece_.AddQuad(rx - 0.5f, ry - 0.5f, AlignPixel(source_.right - source_.left + rx),
                 AlignPixel(source_.bottom - source_.top + ry), source_.left * uScale_,
                 source_.top * vScale_, source_.right * uScale_, source_.bottom * vScale_);
}

void CImageAppearance::Draw(AppearanceDrawParams& params) { piece_.Draw(params); }

}  // namespace menu2
