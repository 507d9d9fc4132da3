// The mouse cursor: the cursor table and the chosen set, shape and frame selection, the image
// plane with the hardware cursor surface or the software cursor texture, and the glide.
#include "shell/cursor/cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/planes/d3d_plane.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/win32/cursor.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "shell/cursor/pointer_backing.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"
#include "shell/window/main_window.h"

// Keeps the mouse cursor's picture and position up to date from state shared across the functions:
// the parsed table, the requested and shown shapes, the animation clock and the loaded images.
// UpdateCursor picks a cell of the current set's image by shape and frame, then hands it to the
// device cursor or to a texture that DrawSoftwareCursor draws. CursorAutoStep separately moves the
// pointer towards CursorTarget in fixed steps. ReleaseCursorResources drops the images and marks
// everything as not shown, so the next update loads and draws again.
int32_t CursorShape = kCursorShapeRefresh;
int32_t ShownCursorShape = kCursorShapeRefresh;
int32_t StartCursorImage = kDefaultCursorImage;
int32_t LoadedCursorImage = -1;
double CursorClock = 0.0;
CursorTrackPoint CursorTrack;

namespace {

// The glide advances in steps of this many seconds whatever the frame rate, so its speed does not
// depend on how often frames come.
constexpr double kGlideStep = 1.0 / 60.0;

std::vector<CursorRecord> table;
D3DPlane* imagePlane = nullptr;
D3DTexture* softwareTexture = nullptr;
// Frame time not yet used up by whole glide steps; the rest carries over to the next frame.
double glideAccumulator = 0.0;

bool FullScreen() {
  return TheD3DApplication != nullptr && TheD3DApplication->presentParameters.Windowed == FALSE;
}

// The current set; null for an empty table.
const CursorRecord* CurrentSet() {
  // The index is checked on each call because Settings.CursorImage can change after the table was
  // loaded. The result points into the table and is invalid once the table is loaded again.
  if (table.empty()) return nullptr;
  const int32_t index = Settings.CursorImage;
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(index)];
}

// The refresh value 6 lies inside the range of columns but is no shape, so it falls back to column
// 0 just like a value out of range.
int32_t ColumnOf(int32_t shape) {
  return shape >= 0 && shape < kCursorShapes && shape != kCursorShapeRefresh ? shape
                                                                             : kCursorShapeAtRest;
}

// The pointer in client coordinates, or screen coordinates in full screen.
bool PointerPosition(POINT* point) {
  if (!GetCursorPos(point)) return false;
  if (!FullScreen()) ScreenToClient(MainWindow, point);
  return true;
}

// The inverse of PointerPosition: both skip the conversion in full screen, so a point read by one
// can be written back by the other.
void PlacePointer(POINT point) {
  if (!FullScreen()) ClientToScreen(MainWindow, &point);
  SetCursorPos(point.x, point.y);
}

bool PointerOutsideWindow() {
  if (FullScreen()) return false;
  POINT point{};
  RECT window{};
  if (!GetCursorPos(&point) || !GetWindowRect(MainWindow, &window)) return false;
  // Right and bottom are exclusive, as in any RECT: a window from 0 to 800 holds x = 799 but not
  // 800.
  return point.x < window.left || point.x >= window.right || point.y < window.top ||
         point.y >= window.bottom;
}

// Releasing also resets the shapes and the loaded set, so the next update builds everything anew
// instead of going on with half-made resources. Returns false so that the caller can pass it
// straight on.
bool Failed(HRESULT hr) {
  LogPrintf("%s", D3DErrorText(hr));
  ReleaseCursorResources();
  return false;
}

HRESULT LoadImagePlane(const CursorRecord& set) {
  // A loaded plane is reused without looking at the set, so resources must be released before
  // another set is drawn; UpdateCursor does that when the setting changes.
  if (imagePlane != nullptr) return D3D_OK;
  const char* path = BuildPath(PathKey::kBitmap, set.image.c_str());
  if (path == nullptr) return E_FAIL;
  const D3DFORMAT format = LaunchSettings.HWCursor != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_A1R5G5B5;
  const HRESULT hr = D3D_LoadPlane(path, &imagePlane, true, format, D3DPOOL_MANAGED);
  if (SUCCEEDED(hr) && imagePlane->texture != nullptr) return hr;
  // A plane without a texture counts as a failure too. It is released and nulled, otherwise the
  // check at the top would take it for a loaded image next time.
  if (imagePlane != nullptr) imagePlane->Release();
  imagePlane = nullptr;
  return FAILED(hr) ? hr : E_FAIL;
}

// The source rectangle of level 0 of the image into `target`.
HRESULT CopyCell(IDirect3DSurface9* target, const RECT& source) {
  IDirect3DSurface9* image = nullptr;
  HRESULT hr = imagePlane->texture->texture->GetSurfaceLevel(0, &image);
  if (FAILED(hr)) return hr;
  // The cell and the target have the same size, so no filter is needed and the pixels are copied
  // unscaled.
  hr = D3DXLoadSurfaceFromSurface(target, nullptr, nullptr, image, nullptr, &source,
                                  D3DX_FILTER_NONE, 0);
  image->Release();
  return hr;
}

HRESULT ShowHardwareCell(const CursorRecord& set, int32_t column, const RECT& source) {
  if (CursorPlane == nullptr) {
    HRESULT hr = D3D_CreateCursorPlane(set.cellWidth, set.cellHeight, D3DFMT_A8R8G8B8);
    if (FAILED(hr)) return hr;
    CursorPlane->SetName("HW Cursor");
  }
  // The cell must be in the surface before the device is given it, because the device takes its
  // cursor image from the surface at that call.
  HRESULT hr = CopyCell(CursorPlane->surface, source);
  if (FAILED(hr)) return hr;
  hr = SetDeviceCursorProperties(D3DDevice(), static_cast<uint32_t>(set.hotspots[column].x),
                                 static_cast<uint32_t>(set.hotspots[column].y),
                                 CursorPlane->surface);
  if (FAILED(hr)) return hr;
  // In GDI mode the new image is set but the device cursor is not turned on here.
  if (GdiModeActive == 0) ShowDeviceCursor(D3DDevice(), TRUE);
  return D3D_OK;
}

HRESULT ShowSoftwareCell(const CursorRecord& set, const RECT& source) {
  if (softwareTexture == nullptr) {
    HRESULT hr = D3D_CreateTexture(&softwareTexture, set.cellWidth, set.cellHeight, 0,
                                   D3DFMT_A1R5G5B5, D3DPOOL_MANAGED);
    if (FAILED(hr)) {
      // Nulled so that the next call tries to create the texture again.
      softwareTexture = nullptr;
      return hr;
    }
    softwareTexture->name = "SW Cursor";
  }
  IDirect3DSurface9* top = nullptr;
  HRESULT hr = softwareTexture->texture->GetSurfaceLevel(0, &top);
  if (FAILED(hr)) return hr;
  hr = CopyCell(top, source);
  top->Release();
  return hr;
}

}  // namespace

int32_t CursorFrameAt(const CursorAnimation& animation, double clock) {
  // A frame time of 0 would divide by zero: such an animation shows its first frame only.
  if (animation.frames < 2 || animation.frameMilliseconds == 0) return 0;
  // Whole frames elapsed, wrapped around the frame count. With 4 frames of 100 ms, a clock of 0.55
  // s gives floor(5.5) = 5, and 5 mod 4 shows frame 1.
  const double frame = std::floor(clock / (animation.frameMilliseconds / 1000.0));
  return static_cast<int32_t>(std::fmod(frame, static_cast<double>(animation.frames)));
}

bool LoadCursorTableFromBytes(const uint8_t* data, size_t size) {
  table = ParseCursorTable(data, size);
  const auto count = static_cast<int32_t>(table.size());
  // The stored setting may be out of range either way: it is clamped onto a set that exists.
  if (count > 0) Settings.CursorImage = std::clamp(Settings.CursorImage, 0, count - 1);
  StartCursorImage = Settings.CursorImage;
  return true;
}

bool LoadCursorTable() {
  uint32_t size = 0;
  const char* path = BuildPath(PathKey::kData, "mainCursor");
  FileBlock file = path != nullptr ? ReadWholeFile(0, path, &size) : nullptr;
  if (file == nullptr) {
    table.clear();
    return false;
  }
  return LoadCursorTableFromBytes(file.get(), size);
}

const std::vector<CursorRecord>& CursorTable() { return table; }

size_t CursorSetCount() { return table.size(); }

const char* CursorSetName(size_t index) {
  return index < table.size() ? table[index].name.c_str() : "";
}

void SetCursorShape(CursorShapeId shape) {
  if (shape != kCursorShapeRefresh) {
    CursorShape = shape;
    return;
  }
  // Marking the shown shape defeats the early return in UpdateCursor, and a step of 0 redraws
  // without advancing the animation. The requested shape is left as it was.
  ShownCursorShape = kCursorShapeRefresh;
  UpdateCursor(0.0);
}

bool UpdateCursor(double step) {
  // Outside the window the cursor is left alone, and the animation clock stands still as well.
  if (PointerOutsideWindow()) return false;
  if (LoadedCursorImage != Settings.CursorImage) {
    // Releasing resets the requested shape to refresh, so it is saved and put back; otherwise a
    // change of set would lose it.
    const int32_t requested = CursorShape;
    ReleaseCursorResources();
    CursorShape = requested;
  }
  const int32_t shape = IsDisguiseActive() ? kCursorShapeAtRest : CursorShape;
  const int32_t column = ColumnOf(shape);
  const CursorRecord* set = CurrentSet();
  const bool hasImage = set != nullptr && set->HasImage();

  // The frame is worked out before and after the clock advances, so that a redraw happens only
  // when the animation reaches another frame.
  int32_t previousFrame = 0, frame = 0;
  if (hasImage) previousFrame = CursorFrameAt(set->animations[column], CursorClock);
  CursorClock += step;
  if (hasImage) frame = CursorFrameAt(set->animations[column], CursorClock);

  // Nothing is redrawn while set, shape and frame are all unchanged. A shown shape of refresh
  // never passes, even if refresh is also the requested shape.
  if (LoadedCursorImage == Settings.CursorImage && ShownCursorShape != kCursorShapeRefresh &&
      ShownCursorShape == shape && previousFrame == frame) {
    return true;
  }

  if (!hasImage) {
    // Without an image of its own the set uses the system arrow, hidden at rest and for refresh.
    const bool none = shape == kCursorShapeAtRest || shape == kCursorShapeRefresh;
    SetCursor(none ? nullptr : LoadCursorA(nullptr, IDC_ARROW));
  } else {
    if (D3DDevice() == nullptr || set->cellWidth <= 0 || set->cellHeight <= 0) return false;
    if (FAILED(LoadImagePlane(*set))) return false;
    // The system cursor is removed so that it does not appear together with the set's own picture.
    SetCursor(nullptr);
    // Shapes are columns and frames are rows: with 32 by 32 cells, column 2 and frame 3 give the
    // rectangle from (64, 96) to (96, 128).
    const RECT source{set->cellWidth * column, set->cellHeight * frame,
                      set->cellWidth * (column + 1), set->cellHeight * (frame + 1)};
    const HRESULT hr = LaunchSettings.HWCursor != 0 ? ShowHardwareCell(*set, column, source)
                                                    : ShowSoftwareCell(*set, source);
    if (FAILED(hr)) return Failed(hr);
  }
  // Recorded only after a successful draw, so a failed one is not mistaken for the picture on
  // screen.
  ShownCursorShape = shape;
  LoadedCursorImage = Settings.CursorImage;
  return true;
}

bool CurrentCursorSetHasImage() {
  const CursorRecord* set = CurrentSet();
  return set != nullptr && set->HasImage();
}

bool HardwareCursorExists() { return CursorPlane != nullptr; }

void ShowHardwareCursor(bool show) {
  const CursorRecord* set = CurrentSet();
  ShowDeviceCursor(D3DDevice(), show && set != nullptr && set->HasImage() ? TRUE : FALSE);
}

void ReleaseCursorResources() {
  if (softwareTexture != nullptr) softwareTexture->Release();
  softwareTexture = nullptr;
  ReleasePointerBacking();
  if (CursorPlane != nullptr) {
    // The device keeps no image of a released surface: its cursor goes with it.
    ShowDeviceCursor(D3DDevice(), FALSE);
    CursorPlane->Release();
  }
  if (imagePlane != nullptr) imagePlane->Release();
  imagePlane = nullptr;
  CursorShape = kCursorShapeRefresh;
  ShownCursorShape = kCursorShapeRefresh;
  LoadedCursorImage = -1;
  CursorClock = 0.0;
  SetCursor(nullptr);
}

void CursorAutoStep(double step) {
  POINT pointer{};
  if (Settings.CursorAutoMove == 0 || CursorTarget.x < 0) {
    // While no glide runs, the track follows the pointer, so the next glide starts from where the
    // pointer really is.
    if (PointerPosition(&pointer))
      CursorTrack = {static_cast<double>(pointer.x), static_cast<double>(pointer.y)};
    return;
  }
  // The window system's events that have come since the queue was last looked at are taken in
  // first: a move the player made meanwhile ends the glide instead of being taken back by its next
  // step, which would leave a click that came with the move where the glide put the pointer.
  MSG pending{};
  PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE);
  // "CursorSpeed" below 1 would divide by zero or glide away: it counts as 1, the instant glide.
  const double speed = std::max(Settings.CursorSpeed, 1);
  glideAccumulator += step;
  // One long frame runs several steps: 0.04 s makes two and leaves about 0.007 s for the next
  // frame.
  while (glideAccumulator >= kGlideStep) {
    glideAccumulator -= kGlideStep;
    if (!PointerPosition(&pointer)) return;
    // The track keeps fractions but the pointer was placed at whole pixels, so the track is
    // truncated the same way before comparing. Any difference means something else moved the
    // pointer.
    const bool moved = CursorTrack.x >= 0 && (pointer.x != static_cast<LONG>(CursorTrack.x) ||
                                              pointer.y != static_cast<LONG>(CursorTrack.y));
    if (moved || (pointer.x == CursorTarget.x && pointer.y == CursorTarget.y)) {
      CursorTarget = POINT{-1, -1};
      return;
    }
    if (CursorTrack.x < 0)
      CursorTrack = {static_cast<double>(pointer.x), static_cast<double>(pointer.y)};
    double* track[2] = {&CursorTrack.x, &CursorTrack.y};
    const double target[2] = {static_cast<double>(CursorTarget.x),
                              static_cast<double>(CursorTarget.y)};
    for (int axis = 0; axis < 2; ++axis) {
      // Each step covers a fraction of the remaining distance, so the glide slows down near its
      // end. From 0 to 100 at speed 4 the track goes to 25, then 43.75. Once a step would be under
      // one pixel the axis jumps to the target, since it would otherwise only creep closer.
      const double d = (target[axis] - *track[axis]) / speed;
      *track[axis] = std::fabs(d) < 1.0 ? target[axis] : *track[axis] + d;
    }
    PlacePointer(POINT{static_cast<LONG>(CursorTrack.x), static_cast<LONG>(CursorTrack.y)});
  }
}

void DrawSoftwareCursor() {
  // The texture exists only once ShowSoftwareCell has made it, so nothing is drawn here before a
  // software cell was shown.
  if (softwareTexture == nullptr || GdiModeActive != 0 || D3DDevice() == nullptr) return;
  POINT pointer{};
  if (!PointerPosition(&pointer) || pointer.x < 0 || pointer.y < 0) return;
  const CursorRecord* set = CurrentSet();
  if (set == nullptr) return;
  IDirect3DDevice9* device = D3DDevice();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  const auto& hotspot = set->hotspots[ColumnOf(CursorShape)];
  // The picture is shifted so that its hotspot falls on the pointer: pointer (100, 80) with
  // hotspot (4, 2) draws from (96, 78).
  const LONG left = pointer.x - hotspot.x, top = pointer.y - hotspot.y;
  // Must come before the drawing, or the kept pixels would already contain the cursor.
  KeepUnderPointer(RECT{left, top, left + static_cast<LONG>(softwareTexture->width),
                        top + static_cast<LONG>(softwareTexture->height)});
  D3DTexture::DrawAt(nullptr, softwareTexture, static_cast<float>(left), static_cast<float>(top),
                     0xFFFFFFFF);
}
