// Making pictures: colour fills, image layers and their copies, screen captures and scenario
// sprites, and the cross-fade picture.
#include <cmath>
#include <memory>

#include "core/canvas.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"

namespace {

constexpr float kLayerDepth = 0.1f;

float ScreenScale() { return static_cast<float>(CanvasScale); }

// A strip from (0, 0) to (width, height) showing texture coordinates up to (u, v).
HRESULT MakeLayerQuad(CLayer* layer, float width, float height, float u, float v, D3DCOLOR colour) {
  // Top left, top right, bottom left, bottom right: a four-vertex strip needs this zigzag, or its
  // two triangles would not fill the rectangle.
  const PlaneVertex quad[4] = {{0, 0, kLayerDepth, 1, colour, 0, 0},
                               {width, 0, kLayerDepth, 1, colour, u, 0},
                               {0, height, kLayerDepth, 1, colour, 0, v},
                               {width, height, kLayerDepth, 1, colour, u, v}};
  return layer->CreateVB(kPlaneFvf, quad, 4, D3DPOOL_SYSTEMMEM);
}

void SetRest(CLayer* layer, float x, float y) {
  // Position and rest start out equal, so the layer begins at its resting place.
  layer->position[0] = layer->rest[0] = x;
  layer->position[1] = layer->rest[1] = y;
  layer->position[2] = 0;
  layer->flags |= kPlanePositionChanged;
}

// Adopts the layer into a new entry (the entry takes the layer's count).
PictureEntry& AdoptLayer(CLayer* layer, int32_t kind, int32_t priority, const char* name) {
  // Call this once nothing can fail any more. From here the entry's destructor releases the layer,
  // and the caller must not.
  PictureEntry& entry = AppendPicture(kind, priority, name);
  entry.layer = layer;
  return entry;
}

// Only for a layer that has not been adopted: after AdoptLayer the entry would release the same
// count a second time.
HRESULT Fail(CLayer* layer, HRESULT hr) {
  layer->Release();
  return hr;
}

// A picture's layer kept alive while the pictures of the target's name are removed: a picture may
// be copied or captured into its own name.
class HeldLayer {
 public:
  explicit HeldLayer(CLayer* layer) : layer_(layer) {
    // Null is accepted, so a failed lookup can be passed in directly and tested later through
    // get().
    if (layer_ != nullptr) layer_->AddRef();
  }
  ~HeldLayer() {
    if (layer_ != nullptr) layer_->Release();
  }
  // A copied holder would release the same count twice.
  HeldLayer(const HeldLayer&) = delete;
  HeldLayer& operator=(const HeldLayer&) = delete;
  const CLayer* get() const { return layer_; }

 private:
  CLayer* layer_;
};

HRESULT CopyLayer(CLayer* layer, const CLayer* source) {
  // A "#" name that matches no layer ends here, and LoadLayer reports the failure.
  if (source == nullptr) return E_FAIL;
  // Both layers are given the same texture object; no pixels are duplicated.
  layer->SetTexture(source->texture);
  if (source->texture != nullptr) {
    layer->size[0] = source->texture->imageWidth;
    layer->size[1] = source->texture->imageHeight;
  }
  layer->centre[0] = source->centre[0];
  layer->centre[1] = source->centre[1];
  layer->scale[0] = source->scale[0];
  layer->scale[1] = source->scale[1];
  layer->angle = source->angle;
  layer->colour = source->colour;
  layer->filter = source->filter;
  layer->sourceBlend = source->sourceBlend;
  layer->destinationBlend = source->destinationBlend;
  for (int axis = 0; axis < 2; ++axis) {
    layer->position[axis] = source->position[axis];
    layer->tiling[axis] = source->tiling[axis];
    layer->shake[axis] = source->shake[axis];
    layer->rest[axis] = source->rest[axis];
    layer->scroll[axis] = source->scroll[axis];
  }
  // The motion queue is not among the copied fields, so motions running on the source do not carry
  // over to the copy.
  layer->position[2] = 0;
  layer->shakeTimer = source->shakeTimer;
  layer->baseScale = source->baseScale;
  layer->flags |= kPlanePositionChanged | kPlaneColourChanged;
  // The quad is rebuilt from the source's vertices, so its size and tiling come from there. The
  // tiling arguments of LoadLayer matter for image files only.
  return layer->CreateVB(kPlaneFvf, source->vertexCopy.data(),
                         static_cast<uint32_t>(source->vertexCopy.size()), D3DPOOL_SYSTEMMEM);
}

HRESULT LoadLayerImage(CLayer* layer, const char* path, int32_t kind, float tilingX,
                       float tilingY) {
  const char* built = BuildPath(PathKey::kBitmap, path);
  HRESULT hr = layer->LoadTexture(built, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
  if (FAILED(hr)) return hr;
  const D3DTexture& texture = *layer->texture;
  const uint32_t width = texture.imageWidth, height = texture.imageHeight;
  layer->centre[0] = static_cast<float>(width) / 2;
  layer->centre[1] = static_cast<float>(height) / 2;
  // The halves are integer divisions here, unlike the centre above: an image 641 wide has centre
  // 320.5 but rests at 320 plus the letterbox's left edge.
  SetRest(layer, static_cast<float>(width / 2 + LetterboxRect.left),
          static_cast<float>(height / 2 + LetterboxRect.top));
  // Standing pictures keep their pixel size; other kinds grow with the canvas scale.
  const float s = kind == kPictureStanding ? 1.0f : ScreenScale();
  layer->tiling[0] = tilingX;
  layer->tiling[1] = tilingY;
  // The texture may be larger than the image in it, so the coordinates stop at the image's edge.
  // An 800-pixel image in a 1024-pixel texture gives u = 0.78125; tiling 2 doubles that to 1.5625,
  // and at scale 1.5 the quad is 2400 wide.
  return MakeLayerQuad(
      layer, static_cast<float>(width) * tilingX * s, static_cast<float>(height) * tilingY * s,
      static_cast<float>(width) / static_cast<float>(texture.width) * tilingX,
      static_cast<float>(height) / static_cast<float>(texture.height) * tilingY, 0xFFFFFFFF);
}

// Level 0 of the layer's texture, or the back buffer for null; null on failure (logged).
IDirect3DSurface9* SurfaceOf(const CLayer* layer) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return nullptr;
  // Both Direct3D calls add a reference to the surface they return, so the caller must release it.
  IDirect3DSurface9* surface = nullptr;
  const HRESULT hr = layer == nullptr
                         ? device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)
                     : layer->texture != nullptr && layer->texture->texture != nullptr
                         ? layer->texture->texture->GetSurfaceLevel(0, &surface)
                         : E_FAIL;
  if (FAILED(hr)) {
    LogD3DFailure("CaptureLayer", hr);
    return nullptr;
  }
  return surface;
}

// The whole source surface stretched into the whole of the layer's texture.
HRESULT CopyInto(CLayer* layer, IDirect3DSurface9* source, D3DTEXTUREFILTERTYPE filter) {
  IDirect3DSurface9* target = SurfaceOf(layer);
  if (target == nullptr) return E_FAIL;
  const HRESULT hr = D3DDevice()->StretchRect(source, nullptr, target, nullptr, filter);
  // Released before the result is examined, so a failed stretch does not keep the surface.
  target->Release();
  return FAILED(hr) ? LogD3DFailure("CaptureLayer", hr) : hr;
}

// The side a capture may have on a device that names no largest texture.
constexpr uint32_t kLargestUnknownSide = 16384;

HRESULT CaptureInto(CLayer* layer, IDirect3DSurface9* source, float factor) {
  D3DSURFACE_DESC desc{};
  HRESULT hr = source->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  // A factor that leaves no pixel, or asks for more than a texture holds, makes no capture.
  const double scaledWidth = std::trunc(static_cast<double>(desc.Width) * factor);
  // A 1920 x 1080 source at factor 0.25 gives 480 x 270; at factor 0.0005 both sides truncate to 0
  // and the capture is refused.
  const double scaledHeight = std::trunc(static_cast<double>(desc.Height) * factor);
  const auto& caps = TheD3DApplication->caps;
  const auto largest = [](uint32_t side) { return side != 0 ? side : kLargestUnknownSide; };
  // Written as a negated condition so that a NaN size, for which each comparison is false, is
  // refused too. The sizes stay double until this passes, because converting an out-of-range value
  // to an integer is undefined.
  if (!(scaledWidth >= 1 && scaledHeight >= 1 && scaledWidth <= largest(caps.MaxTextureWidth) &&
        scaledHeight <= largest(caps.MaxTextureHeight))) {
    return LogD3DFailure("CaptureLayer", D3DERR_INVALIDCALL);
  }
  const auto width = static_cast<uint32_t>(scaledWidth);
  const auto height = static_cast<uint32_t>(scaledHeight);
  hr = layer->CreateTexture(width, height);
  if (FAILED(hr)) return hr;
  layer->size[0] = width;
  layer->size[1] = height;
  // At factor 1 pixels map one to one and need no filtering; other sizes are smoothed.
  return CopyInto(layer, source, factor == 1.0f ? D3DTEXF_POINT : D3DTEXF_LINEAR);
}

}  // namespace

HRESULT CreateColorLayer(uint32_t colour, const char* name, int32_t priority, int32_t width,
                         int32_t height) {
  // The old pictures of the name go first, so they are lost even if making the new layer fails.
  // The name must not be null, which would empty the whole list.
  RemovePictures(name);
  auto* layer = new CLayer;
  layer->colour = colour;
  layer->flags |= kPlaneColourChanged;
  const float s = ScreenScale();
  const HRESULT hr = MakeLayerQuad(layer, static_cast<float>(width) * s,
                                   static_cast<float>(height) * s, 1, 1, colour);
  if (FAILED(hr)) return Fail(layer, hr);
  // A colour fill is placed by the letterbox's corner, and its centre is left alone, unlike images
  // and captures, which are placed by their middle.
  SetRest(layer, static_cast<float>(LetterboxRect.left), static_cast<float>(LetterboxRect.top));
  AdoptLayer(layer, kPictureLayer, priority, name);
  return D3D_OK;
}

HRESULT LoadLayer(const char* path, int32_t kind, const char* name, int32_t priority, float tilingX,
                  float tilingY) {
  // "#BG" copies the layer named BG. The path must not be null, as its first character is read at
  // once.
  const bool copy = path[0] == '#';
  const HeldLayer source(copy ? FindLayer(path + 1) : nullptr);
  // The source has to be looked up and held before this line, since it may be among the pictures
  // removed.
  RemovePictures(name);
  auto* layer = new CLayer;
  const HRESULT hr =
      copy ? CopyLayer(layer, source.get()) : LoadLayerImage(layer, path, kind, tilingX, tilingY);
  if (FAILED(hr)) return Fail(layer, hr);
  AdoptLayer(layer, kind, priority, name);
  layer->SetName(name);
  return D3D_OK;
}

HRESULT CaptureLayer(const char* name, const char* source, int32_t priority, float factor) {
  // The default is filled in before RemovePictures, where a null name would remove every picture.
  if (name == nullptr) name = "BG";
  const HeldLayer sourceLayer(source != nullptr ? FindLayer(source) : nullptr);
  RemovePictures(name);
  // S_FALSE counts as success for FAILED, so callers that care must compare for it. The target's
  // old pictures are already gone by now.
  if (source != nullptr && sourceLayer.get() == nullptr) return S_FALSE;
  IDirect3DSurface9* surface = SurfaceOf(sourceLayer.get());
  if (surface == nullptr) return E_FAIL;
  auto* layer = new CLayer;
  const HRESULT hr = CaptureInto(layer, surface, factor);
  // The surface is released whether or not the capture worked, before the early return.
  surface->Release();
  if (FAILED(hr)) return Fail(layer, hr);
  AdoptLayer(layer, kPictureLayer, priority, name);
  layer->SetName(name);
  layer->texture->name = name;
  // The size is known only after CaptureInto has set it.
  layer->centre[0] = static_cast<float>(layer->size[0]) / 2;
  layer->centre[1] = static_cast<float>(layer->size[1]) / 2;
  const RECT& box = LetterboxRect;
  // Adding 0.5 and truncating rounds the letterbox's middle to a whole pixel: edges 240 and 1680
  // give 960, edges 240 and 1681 give 961.
  SetRest(layer, std::trunc(static_cast<float>(box.left + box.right) * 0.5f + 0.5f),
          std::trunc(static_cast<float>(box.top + box.bottom) * 0.5f + 0.5f));
  return D3D_OK;
}

// The texture keeps its size and the screen is stretched into it. On failure the layer goes on
// showing its earlier image.
void RefreshCaptureLayer(CLayer* layer) {
  IDirect3DSurface9* back = SurfaceOf(nullptr);
  if (back == nullptr) return;
  CopyInto(layer, back, D3DTEXF_LINEAR);
  back->Release();
}

bool CrossFadeScreen(double seconds) {
  // Draws first so that the back buffer holds the current pictures when it is captured.
  DrawPictures(1.0f);
  if (FAILED(CaptureLayer("FADE", nullptr, 0, 1.0f))) return false;
  CLayer* fade = FindLayer("FADE");
  // The lookups cannot miss, because the capture has just added the entry. The raised priority
  // takes effect at the next sort.
  FindLayerEntry(fade)->priority = kCrossFadePriority;
  // The fade to opacity 0 is queued ahead of the remove record, so the picture goes once it has
  // faded.
  std::vector<MotionRecord> motions{MakeValueMotion(kMotionOpacity, 0, seconds),
                                    MakeValueMotion(kMotionRemove, 0, 0)};
  AttachLayerMotions(motions, fade, 0);
  return true;
}

CSprite* CreateScenarioSprite(const char* file, const char* name) {
  auto sprite = std::make_unique<CSprite>();
  // A copy is taken before the pictures of the name go: a sprite may be copied into its own name.
  const CSprite* source = file[0] == '#' ? FindSprite(file + 1) : nullptr;
  if (source != nullptr) {
    // Only the ISprite part is assigned, so members belonging to CSprite itself keep their initial
    // values. The assignment copies the resource pointer, so the extra user is counted by hand.
    static_cast<ISprite&>(*sprite) = *source;
    if (sprite->resource != nullptr) ++sprite->resource->references;
  }
  RemovePictures(name);
  if (file[0] == '#') {
    // The source may have been destroyed by the removal above, so from here it is only compared
    // with null.
    if (source == nullptr) return nullptr;
  } else if (!IsSafePictureName("sprite", file) || !LoadSprite(sprite.get(), file)) {
    return nullptr;
  }
  const float s = ScreenScale();
  sprite->scaleX = sprite->scaleY = s;
  sprite->cameraPull = 1.0f;
  // At scale 1 texels match pixels and point sampling keeps them sharp; other scales need
  // smoothing.
  sprite->textureFilter = s == 1.0f ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  sprite->rest[0] = sprite->x;
  sprite->rest[1] = sprite->y;
  sprite->name = name;
  // Taken before the move empties the pointer. The entry owns the sprite, so the result is valid
  // only until that entry is removed.
  CSprite* made = sprite.get();
  AppendPicture(kPictureSprite, kSpritePriority, name).sprite = std::move(sprite);
  return made;
}
