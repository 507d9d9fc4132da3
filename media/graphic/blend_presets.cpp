// The blend presets and the device's blend read, matched against them and set.
#include "media/graphic/blend_presets.h"

#include "platform/win32/error_text.h"

namespace orvane::graphic {

namespace {

// A row's position becomes the record's id, so moving or inserting a row renumbers the presets for
// everyone who picks them by index.
std::array<blend_ptr, blend_preset_count> MakePresets() {
  struct Row {
    uint32_t source, destination, operation;
  };
  static constexpr Row rows[blend_preset_count] = {
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},      // alpha blending
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},      // the default blend
      {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},              // additive
      {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD},          // darken by the source
      {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, D3DBLENDOP_ADD},         // destination x its inverse
      {D3DBLEND_INVDESTCOLOR, D3DBLEND_ONE, D3DBLENDOP_ADD},          // screen
      {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},      // subtractive
      {D3DBLEND_INVDESTCOLOR, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD},  // exclusion-like
      {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},             // multiply
      {D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},        // double multiply
  };
  std::array<blend_ptr, blend_preset_count> presets;
  for (size_t id = 0; id < blend_preset_count; ++id) {
    const Row& row = rows[id];
    presets[id] = std::make_shared<raw_blend_t>(
        raw_blend_t{row.source, row.destination, row.operation, static_cast<int32_t>(id)});
  }
  return presets;
}

}  // namespace

// Built on the first call and kept, so equal ids always lead to the same shared record.
const std::array<blend_ptr, blend_preset_count>& blend_presets() {
  static const std::array<blend_ptr, blend_preset_count> presets = MakePresets();
  return presets;
}

// The search starts at 1 because rows 0 and 1 hold the same values, and starting at 0 would never
// find the default blend. SRCALPHA, ONE, REVSUBTRACT passes over preset 2, which differs in the
// operation, and stops at 6. Values that match nothing get a fresh record on each call, so compare
// such blends by value and not by pointer.
void find_blend(uint32_t source, uint32_t destination, uint32_t operation, blend_ptr& out) {
  const auto& presets = blend_presets();
  for (size_t id = 1; id < blend_preset_count; ++id) {
    const raw_blend_t& preset = *presets[id];
    if (preset.source == source && preset.destination == destination &&
        preset.operation == operation) {
      out = presets[id];
      return;
    }
  }
  out = std::make_shared<raw_blend_t>(raw_blend_t{source, destination, operation, -1});
}

// The three values are read into locals first, so a failure halfway cannot leave a mixture in the
// result.
bool capture_blend(blend_ptr& out) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return false;
  uint32_t source = 0, destination = 0, operation = 0;
  if (FAILED(device->GetRenderState(D3DRS_SRCBLEND, &source))) return false;
  if (FAILED(device->GetRenderState(D3DRS_DESTBLEND, &destination))) return false;
  if (FAILED(device->GetRenderState(D3DRS_BLENDOP, &operation))) return false;
  find_blend(source, destination, operation, out);
  return true;
}

// Only the factors and the operation are sent; the id is ignored. Whether blending is enabled is
// left as it stands, so the caller must have D3DRS_ALPHABLENDENABLE on for the blend to show.
HRESULT apply_blend(const raw_blend_t& blend) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return D3DERR_INVALIDCALL;
  device->SetRenderState(D3DRS_SRCBLEND, blend.source);
  device->SetRenderState(D3DRS_DESTBLEND, blend.destination);
  return device->SetRenderState(D3DRS_BLENDOP, blend.operation);
}

// The record has static storage, so the pointer gets its own deleter in place of the usual delete.
// It equals preset 1 in values and id but lives at another address, so a pointer comparison with
// that preset fails.
blend_ptr default_blend() {
  static raw_blend_t record{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 1};
  static const blend_ptr holder(&record, smart_ptr::no_deleter_t{});
  return holder;
}

}  // namespace orvane::graphic
