// The backlog's scroll bar: "frame4" holds four quarters, the thumb's caps top left, its body top
// right, the down button bottom left and the up button bottom right, each sampled one texel inside
// its edges. The thumb is one quarter high, a cap at each end and the body between.
#include "scenario/backlog_scroll_bar.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_texture.h"
#include "media/planes/d3d_plane.h"
#include "platform/d3dx/d3dx_image.h"

namespace {

constexpr const char* kBarImage = "frame4";
constexpr int32_t kThumbInset = 2;  // the thumb starts this far right of the buttons
// How far left or right of the thumb the pointer may stray while dragging it: unscaled pixels, as
// the window has always had it.
constexpr int32_t kDragReach = 341;

struct BarImage {
  D3DTexture* texture = nullptr;  // one count held for the call
  int32_t w = 0, h = 0;
  int32_t Qw() const { return w / 2; }
  int32_t Qh() const { return h / 2; }
};

// The image, loaded (or shared) for a rebuild; null texture when it is missing.
BarImage LoadBarImage() {
  BarImage image;
  const char* path = BuildPath(PathKey::kBitmap, kBarImage);
  if (path == nullptr || !FileExists(nullptr, path, nullptr)) return image;
  if (FAILED(D3D_LoadTexture(path, &image.texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0))) {
    image.texture = nullptr;
    return image;
  }
  image.w = static_cast<int32_t>(image.texture->imageWidth);
  image.h = static_cast<int32_t>(image.texture->imageHeight);
  return image;
}

RECT Quarter(const BarImage& image, int32_t column, int32_t row) {
  const int32_t qw = image.Qw(), qh = image.Qh();
  return RECT{column * qw + 1, row * qh + 1, (column + 1) * qw - 1, (row + 1) * qh - 1};
}

PlaneRef TexturedPlane(const char* name, const BarImage& image, const RECT& screen,
                       const RECT& texels) {
  PlaneRef plane = MakeBacklogPlane(name);
  if (!plane) return plane;
  plane->SetTexture(image.texture);
  if (!ShapeBacklogQuad(plane.get(), screen, 0xFFFFFFFF, &texels)) plane.reset();
  return plane;
}

void BuildButtons(BacklogWindow& window, const BarImage& image) {
  const RECT& r = LetterboxRect;
  const int32_t left = r.right - image.Qw();
  window.up.rect = RECT{left, r.top, r.right, r.top + image.Qh()};
  window.down.rect = RECT{left, r.bottom - image.Qh(), r.right, r.bottom};
  window.up.plane = TexturedPlane("BACK MSG UP", image, window.up.rect, Quarter(image, 1, 1));
  window.down.plane = TexturedPlane("BACK MSG DOWN", image, window.down.rect, Quarter(image, 0, 1));
}

// The thumb's three planes at the track's top; `PlaceThumb` moves them.
void BuildThumb(BacklogThumb& thumb, const BarImage& image) {
  const RECT& r = LetterboxRect;
  const int32_t qw = image.Qw(), qh = image.Qh(), cap = qh / 4;
  thumb.trackTop = r.top + qh;
  thumb.trackLength = std::max<int32_t>(0, r.bottom - r.top - 3 * qh);
  const int32_t left = r.right - qw + kThumbInset, top = thumb.trackTop;
  thumb.rect = RECT{left, top, r.right, top + qh};
  const RECT caps = Quarter(image, 0, 0);
  thumb.topCap = TexturedPlane("BACK MSG THUMB TOP", image, RECT{left, top, r.right, top + cap},
                               RECT{caps.left, caps.top, caps.right, caps.top + cap});
  thumb.body = TexturedPlane("BACK MSG THUMB", image,
                             RECT{left, top + cap, r.right, top + qh - cap}, Quarter(image, 1, 0));
  thumb.bottomCap =
      TexturedPlane("BACK MSG THUMB BOTTOM", image, RECT{left, top + qh - cap, r.right, top + qh},
                    RECT{caps.left, caps.bottom - cap, caps.right, caps.bottom});
}

// Moves the thumb so that its top is at y, kept on the track.
void MoveThumb(BacklogThumb& thumb, int32_t y) {
  y = std::clamp(y, thumb.trackTop, thumb.trackTop + thumb.trackLength);
  const int32_t height = thumb.rect.bottom - thumb.rect.top;
  thumb.rect.top = y;
  thumb.rect.bottom = y + height;
  for (D3DPlane* plane : {thumb.topCap.get(), thumb.body.get(), thumb.bottomCap.get()}) {
    if (plane == nullptr) continue;
    plane->position[1] = static_cast<float>(y - thumb.trackTop);
    plane->flags |= kPlanePositionChanged;
  }
}

void PlaceThumb(BacklogThumb& thumb) {
  if (thumb.dragOrigin != INT_MAX || thumb.count <= 0) return;  // a dragged thumb follows the hand
  MoveThumb(thumb, thumb.trackTop + thumb.trackLength * thumb.value / thumb.count);
}

void HideBar(BacklogWindow& window) {
  window.up.shown = window.down.shown = window.thumb.shown = false;
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void DrawPlane(D3DPlane* plane, D3DCOLOR colour) {
  if (plane == nullptr) return;
  plane->colour = colour;
  plane->flags |= kPlaneColourChanged;
  plane->Draw(true);
}

}  // namespace

void RefreshBacklogScrollBar(BacklogWindow& window) {
  const auto size = static_cast<int32_t>(BacklogHistory().size());
  if (!window.open || size <= kBacklogSlotCount) {
    HideBar(window);
    return;
  }
  BacklogThumb& thumb = window.thumb;
  const int32_t count = size - kBacklogSlotCount;
  if (count != thumb.count || !thumb.shown) {
    const BarImage image = LoadBarImage();
    if (image.texture == nullptr) {
      HideBar(window);
      return;
    }
    BuildButtons(window, image);
    BuildThumb(thumb, image);
    image.texture->Release();
    thumb.count = count;
    thumb.value = -1;
    window.up.shown = window.down.shown = thumb.shown = true;
  }
  const int32_t value = std::min(static_cast<int32_t>(window.position), count);
  if (value == thumb.value) return;
  thumb.value = value;
  PlaceThumb(thumb);
}

BacklogBarPart BacklogBarPartAt(const BacklogWindow& window, POINT pointer) {
  if (window.up.shown && Inside(window.up.rect, pointer)) return kBarUpButton;
  if (window.down.shown && Inside(window.down.rect, pointer)) return kBarDownButton;
  if (!window.thumb.shown) return kBarNone;
  const RECT track{window.up.rect.left, window.up.rect.bottom, window.up.rect.right,
                   window.down.rect.top};
  if (!Inside(track, pointer)) return kBarNone;
  if (pointer.y < window.thumb.rect.top) return kBarAboveThumb;
  if (pointer.y >= window.thumb.rect.bottom) return kBarBelowThumb;
  return kBarNone;
}

bool DragBacklogThumb(BacklogWindow& window, POINT pointer, bool held, int32_t* index) {
  BacklogThumb& thumb = window.thumb;
  *index = -1;
  if (!held || !thumb.shown) {
    if (thumb.dragOrigin != INT_MAX) {
      thumb.dragOrigin = INT_MAX;
      PlaceThumb(thumb);  // back on the place of the index it let go at
    }
    return false;
  }
  if (thumb.dragOrigin == INT_MAX) {
    if (!Inside(thumb.rect, pointer)) return false;
    thumb.dragOrigin = thumb.rect.top;
    thumb.dragStartY = pointer.y;
  }
  const bool near =
      pointer.x >= thumb.rect.left - kDragReach && pointer.x < thumb.rect.right + kDragReach;
  thumb.dragOffset = near ? pointer.y - thumb.dragStartY : 0;
  MoveThumb(thumb, thumb.dragOrigin + thumb.dragOffset);
  if (thumb.trackLength <= 0) return true;
  const double along = thumb.dragOffset - thumb.trackTop + thumb.dragOrigin;
  const auto scrolled = static_cast<int32_t>(along * thumb.count / thumb.trackLength + 0.5);
  if (scrolled != thumb.value) *index = std::max(0, scrolled);
  return true;
}

void DrawBacklogScrollBar(BacklogWindow& window, uint32_t alpha) {
  const D3DCOLOR colour = (alpha << 24) | 0xFFFFFF;
  if (window.thumb.shown) {
    for (D3DPlane* plane :
         {window.thumb.topCap.get(), window.thumb.body.get(), window.thumb.bottomCap.get()})
      DrawPlane(plane, colour);
  }
  if (window.up.shown) DrawPlane(window.up.plane.get(), colour);
  if (window.down.shown) DrawPlane(window.down.plane.get(), colour);
}
