// The shared state records of drawing code (matrices, cameras, lights, materials, blends), the
// deleters their holders use, and the copy-on-write rule every writer of a shared record follows.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"

namespace smart_ptr {

// For static records: their holders never free them.
struct no_deleter_t {
  template <typename T>
  void operator()(T*) const {}
};

// For engine resources: the shared pointer owns one count of the record.
struct releaser_t {
  template <typename T>
  void operator()(T* resource) const {
    if (resource != nullptr) resource->Release();
  }
};

}  // namespace smart_ptr

namespace orvane::graphic {

// An orbiting camera: the eye is the look-at point plus (0, 0, -distance) turned about x by the
// pitch, then about y by the yaw.
struct raw_camera_t {
  D3DXVECTOR3 at;
  float yaw = 0;
  float pitch = 0;
  float distance = 0;
  D3DXVECTOR3 up;
};

// A blend setting in the device's own numbers; id 0-9 for the presets, -1 for one made on demand.
struct raw_blend_t {
  uint32_t source = 0;
  uint32_t destination = 0;
  uint32_t operation = 0;
  int32_t id = -1;
};

using matrix_ptr = std::shared_ptr<D3DXMATRIXA16>;
using camera_ptr = std::shared_ptr<raw_camera_t>;
using light_ptr = std::shared_ptr<D3DLIGHT9>;
using material_ptr = std::shared_ptr<D3DMATERIAL9>;
using blend_ptr = std::shared_ptr<raw_blend_t>;

// Copy-on-write: after the call the pointer is the only holder of its record. A pointer that shares
// its record (or holds none) is re-pointed at a private copy (or at an all-zero record).
void detach_matrix(matrix_ptr& pointer);
void detach_camera(camera_ptr& pointer);
void detach_light(light_ptr& pointer);
void detach_material(material_ptr& pointer);

// The device of the one `D3DApplication` record, or null while there is none.
IDirect3DDevice9* current_device();

// The orbit offset of a camera record: eye minus look-at point.
D3DXVECTOR3 camera_orbit_offset(const raw_camera_t& camera);

}  // namespace orvane::graphic
