// Depth-sorting and drawing the field's drawables.
#include "battle/field/draw_list.h"

#include <algorithm>

#include "media/device/d3d_application.h"

namespace orvane::field {

draw_list_t::~draw_list_t() { clear(); }

bool draw_list_t::add(drawable_t* drawable) {
  if (drawable == nullptr || drawable->list != nullptr) return false;
  drawable->list = this;
  entries.push_back({drawable, {}});
  return true;
}

void draw_list_t::clear() {
  for (const entry_t& entry : entries) entry.drawable->list = nullptr;
  entries.clear();
}

// Positions are copied into the entries first, so that one projection call serves the whole list
// and the sort moves only the entries.
void draw_list_t::project_and_sort() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  for (entry_t& entry : entries) entry.screen = entry.drawable->sort_position();
  D3DVIEWPORT9 viewport{};
  D3DXMATRIX projection, view, world;
  device->GetViewport(&viewport);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_WORLD, &world);
  D3DXVec3ProjectArray(&entries.front().screen, sizeof(entry_t), &entries.front().screen,
                       sizeof(entry_t), &viewport, &projection, &view, &world,
                       static_cast<uint32_t>(entries.size()));
  std::sort(entries.begin(), entries.end(),
            [](const entry_t& a, const entry_t& b) { return a.screen.z > b.screen.z; });
}

void draw_list_t::sort_and_draw() {
  if (entries.empty()) return;
  if (sort) project_and_sort();
  // By index: a drawable may leave the list while it draws.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].drawable->shown) entries[i].drawable->draw();
  }
}

bool draw_list_t::draw_pass(int32_t pass) {
  IDirect3DDevice9* device = D3DDevice();
  if (entries.empty() || device == nullptr) return true;
  uint32_t fog = FALSE;
  const bool fog_read = SUCCEEDED(device->GetRenderState(D3DRS_FOGENABLE, &fog));
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  const bool fog_was_on = fog_read && fog != FALSE;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].drawable->shown) entries[i].drawable->draw_pass(pass, fog_was_on);
  }
  if (fog_read) device->SetRenderState(D3DRS_FOGENABLE, fog);
  return true;
}

}  // namespace orvane::field
