/*
 * Keeps at most one face plane, held in ThePictureState.facePlane. SetFace releases the old plane
 * before anything else, so a name that is empty or fails to load leaves no face. A loaded plane is
 * stored only after it is fully set up, and UpdateFacePlane then runs as its update callback.
 */
#include "scenario/face_picture.h"
#include "scenario/backlog_entries.h"

#include <string>

#include "core/canvas.h"
#include "core/path_table.h"
#include "media/planes/d3d_plane.h"
#include "scenario/message_window.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"

namespace {

constexpr float kFaceScale = 0.800000011920929f;
constexpr uint32_t kLinearFilter = 2;

D3DPlane* LoadFacePlane(const char* name) {
  std::string joined;
  if (!JoinPicturePath("face", name, joined)) return nullptr;
  const char* path = BuildPath(PathKey::kBitmap, joined.c_str());
  if (path == nullptr) return nullptr;
  D3DPlane* plane = nullptr;
  if (SUCCEEDED(D3D_LoadPlane(path, &plane, true, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) return plane;
  if (plane != nullptr) plane->Release();
  return nullptr;
}

}  // namespace

void ReleaseFacePicture() {
  D3DPlane*& face = ThePictureState.facePlane;
  if (face == nullptr) return;
  face->Release();
  face = nullptr;
}

void SetFace(const char* name) {
  ReleaseFacePicture();
  // The backlog gets the name before it is checked, so an empty name or a failed load reaches it
  // too.
  SetBacklogFace(name);
  if (name == nullptr || name[0] == '\0' || name[0] == '*') return;
  D3DPlane* plane = LoadFacePlane(name);
  if (plane == nullptr) return;
  // A CanvasScale of 1.5 gives a scale of 1.2.
  const float scale = static_cast<float>(CanvasScale) * kFaceScale;
  plane->scale[0] = plane->scale[1] = scale;
  plane->centre[0] = 0;  // the bottom-left corner stands at the window's corner
  plane->centre[1] = static_cast<float>(plane->size[1]);
  plane->position[0] = static_cast<float>(LetterboxRect.left);
  plane->position[1] = static_cast<float>(LetterboxRect.bottom);
  plane->position[2] = 0;
  plane->filter = kLinearFilter;
  plane->flags |= kPlanePositionChanged;
  plane->updateCallback = UpdateFacePlane;  // slides and fades the face with the window
  plane->userValue = 0;
  ThePictureState.facePlane = plane;
}
