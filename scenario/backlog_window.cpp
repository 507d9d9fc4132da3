// The backlog window's record and the planes it holds.
#include "scenario/backlog_window.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/planes/d3d_plane.h"

// Holds the window record and gives its planes their lifetime, shape and fade. Planes are made
// empty, then shaped with a quad, and their owning pointers release them through a check against
// the live plane list.
std::optional<BacklogWindow> TheBacklogWindow;

void PlaneRelease::operator()(D3DPlane* plane) const {
  // A device torn down has released every plane already.
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // The pointer is only compared until it is found in the list, because the plane may already be
  // gone. The lock covers both the search and the release.
  const std::vector<D3DPlane*>& planes = PlaneList();
  if (std::find(planes.begin(), planes.end(), plane) != planes.end()) plane->Release();
}

double BacklogWindow::Factor() const {
  if (fade <= 0.0) return open ? 1.0 : 0.0;
  // The fade is the time left: with 0.05 of 0.2 seconds to go, rest is 0.25, giving 0.75 while
  // opening and 0.25 while closing.
  const double rest = fade / kBacklogFadeSeconds;
  return open ? 1.0 - rest : rest;
}

PlaneRef MakeBacklogPlane(const char* name) {
  PlaneRef plane(new (std::nothrow) D3DPlane());
  if (plane) plane->SetName(name);
  return plane;
}

bool ShapeBacklogQuad(D3DPlane* plane, const RECT& screen, D3DCOLOR colour, const RECT* texels) {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  if (texels != nullptr && plane->texture != nullptr && plane->texture->width != 0 &&
      plane->texture->height != 0) {
    const auto w = static_cast<float>(plane->texture->width);
    const auto h = static_cast<float>(plane->texture->height);
    // Texels become fractions of the texture: 64 on a width of 256 gives 0.25.
    u0 = static_cast<float>(texels->left) / w;
    v0 = static_cast<float>(texels->top) / h;
    u1 = static_cast<float>(texels->right) / w;
    v1 = static_cast<float>(texels->bottom) / h;
  }
  const auto l = static_cast<float>(screen.left), t = static_cast<float>(screen.top);
  const auto r = static_cast<float>(screen.right), b = static_cast<float>(screen.bottom);
  const PlaneVertex quad[4] = {{l, t, 0, 1, colour, u0, v0},
                               {r, t, 0, 1, colour, u1, v0},
                               {l, b, 0, 1, colour, u0, v1},
                               {r, b, 0, 1, colour, u1, v1}};
  // The vertices already hold screen coordinates, so the plane's own offset starts at zero.
  plane->position[0] = plane->position[1] = plane->position[2] = 0;
  return SUCCEEDED(plane->CreateVB(kPlaneFvf, quad, 4, D3DPOOL_SYSTEMMEM));
}
