// The saved-state block of a game mode's drawing: its three state tables and the items around them,
// saved and set by `apply`, put back in a fixed order by `restore`.
#include "media/graphic/device_state_block.h"

#include <bit>

#include "media/graphic/blend_presets.h"
#include "media/graphic/graphic_system.h"
#include "media/graphic/scene_defaults.h"
#include "platform/win32/error_text.h"

namespace orvane::graphic {

namespace {

struct render_row_t {
  D3DRENDERSTATETYPE state;
  uint32_t value;
};

// One row covers both units, and its position also fixes where the two saved values go.
struct pair_row_t {
  uint32_t type;
  uint32_t value0;  // for sampler or stage 0
  uint32_t value1;  // for sampler or stage 1
};

constexpr uint32_t float_bits(float value) { return std::bit_cast<uint32_t>(value); }

// The saved value of a row sits at the same index in `render_`, so the row count and this table
// must change together. The blend factors and operation are in here as well as in the separate
// blend item, which makes the order of restoring matter.
constexpr render_row_t render_rows[render_state_rows] = {
    {D3DRS_ZENABLE, 0},
    {D3DRS_ZWRITEENABLE, 0},
    {D3DRS_ALPHATESTENABLE, 1},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, 4},
    {D3DRS_ALPHAREF, 1},
    {D3DRS_ALPHAFUNC, 7},
    {D3DRS_ALPHABLENDENABLE, 1},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, 0},
    {D3DRS_FOGSTART, float_bits(0.0f)},
    {D3DRS_FOGEND, float_bits(1.0f)},
    {D3DRS_FOGDENSITY, float_bits(1.0f)},
    {D3DRS_RANGEFOGENABLE, 0},
    {D3DRS_LIGHTING, 0},
    {D3DRS_AMBIENT, 0},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFFu},
    {D3DRS_SEPARATEALPHABLENDENABLE, 0},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

// The filter rows carry the virtual screen's 2D filter as it stood when the table was first used.
const std::array<pair_row_t, sampler_state_rows>& sampler_rows() {
  static const std::array<pair_row_t, sampler_state_rows> rows = [] {
    // Read once for the life of the process, so a filter chosen after the first apply does not
    // reach this table.
    const uint32_t f = screen_texture_filter();
    return std::array<pair_row_t, sampler_state_rows>{{
        {D3DSAMP_ADDRESSU, 1, 1},
        {D3DSAMP_ADDRESSV, 1, 1},
        {D3DSAMP_ADDRESSW, 1, 1},
        {D3DSAMP_BORDERCOLOR, 0, 0},
        {D3DSAMP_MAGFILTER, f, f},
        {D3DSAMP_MINFILTER, f, f},
        {D3DSAMP_MIPFILTER, 0, 0},
        {D3DSAMP_MIPMAPLODBIAS, 0, 0},
        {D3DSAMP_MAXMIPLEVEL, 0, 0},
        {D3DSAMP_MAXANISOTROPY, 1, 1},
        {D3DSAMP_SRGBTEXTURE, 0, 0},
        {D3DSAMP_ELEMENTINDEX, 0, 0},
        {D3DSAMP_DMAPOFFSET, 0, 0},
    }};
  }();
  return rows;
}

// Stage 0 modulates texture and diffuse colour and alpha; stage 1 is off.
constexpr pair_row_t stage_rows[stage_state_rows] = {
    {D3DTSS_COLOROP, 4, 1},
    {D3DTSS_COLORARG1, 2, 2},
    {D3DTSS_COLORARG2, 0, 1},
    {D3DTSS_ALPHAOP, 4, 1},
    {D3DTSS_ALPHAARG1, 2, 2},
    {D3DTSS_ALPHAARG2, 0, 1},
    {D3DTSS_BUMPENVMAT00, 0, 0},
    {D3DTSS_BUMPENVMAT01, 0, 0},
    {D3DTSS_BUMPENVMAT10, 0, 0},
    {D3DTSS_BUMPENVMAT11, 0, 0},
    {D3DTSS_BUMPENVLSCALE, 0, 0},
    {D3DTSS_BUMPENVLOFFSET, 0, 0},
    {D3DTSS_TEXTURETRANSFORMFLAGS, 0, 0},
    {D3DTSS_COLORARG0, 1, 1},
    {D3DTSS_ALPHAARG0, 1, 1},
    {D3DTSS_RESULTARG, 1, 1},
    {D3DTSS_CONSTANT, 0, 0},
};

// GetBackBuffer adds a reference, which is dropped here once the device holds its own. If the back
// buffer cannot be had, the current target stays set.
void set_back_buffer(IDirect3DDevice9* device) {
  IDirect3DSurface9* back = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return;
  device->SetRenderTarget(0, back);
  back->Release();
}

}  // namespace

device_state_t::device_state_t() = default;

// A block that is still applied is first put back, so that what gets saved is the state outside
// the block. If ZENABLE was 1, the first apply saves 1 and sets 0; a second one without this step
// would save the 0 and lose the 1. Without a device nothing changes, not even the applied flag.
void device_state_t::apply() {
  if (current_device() == nullptr) return;
  if (applied_) restore(false);
  release_references();
  apply_states();
  apply_items();
  applied_ = true;
}

// Each value is read and saved before the block's own is set. A failed read leaves its slot empty,
// which tells restore_states to leave that state alone.
void device_state_t::apply_states() {
  IDirect3DDevice9* device = current_device();
  for (size_t row = 0; row < render_state_rows; ++row) {
    uint32_t value = 0;
    // These slots are not cleared by release_references, so a value from an earlier apply must go
    // here, or a failed read would later restore it.
    render_[row].reset();
    if (FAILED(device->GetRenderState(render_rows[row].state, &value))) continue;
    render_[row] = value;
    device->SetRenderState(render_rows[row].state, render_rows[row].value);
  }
  const auto& samplers = sampler_rows();
  for (size_t row = 0; row < sampler_state_rows; ++row) {
    for (uint32_t sampler = 0; sampler < 2; ++sampler) {
      const auto type = static_cast<D3DSAMPLERSTATETYPE>(samplers[row].type);
      // Two slots per row: row 4, the magnifying filter, uses slot 8 for sampler 0 and slot 9 for
      // sampler 1. restore_states computes the same index.
      auto& saved = sampler_[row * 2 + sampler];
      uint32_t value = 0;
      saved.reset();
      if (FAILED(device->GetSamplerState(sampler, type, &value))) continue;
      saved = value;
      device->SetSamplerState(sampler, type,
                              sampler == 0 ? samplers[row].value0 : samplers[row].value1);
    }
  }
  // Same layout as the samplers: row 3, ALPHAOP, keeps stage 0 in slot 6 and stage 1 in slot 7.
  for (size_t row = 0; row < stage_state_rows; ++row) {
    for (uint32_t stage = 0; stage < 2; ++stage) {
      const auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(stage_rows[row].type);
      auto& saved = stage_[row * 2 + stage];
      uint32_t value = 0;
      saved.reset();
      if (FAILED(device->GetTextureStageState(stage, type, &value))) continue;
      saved = value;
      device->SetTextureStageState(stage, type,
                                   stage == 0 ? stage_rows[row].value0 : stage_rows[row].value1);
    }
  }
}

// Runs after apply_states, so any item that overlaps the render state table is read with the
// block's value already in it. An item is saved only if its read succeeds, and an empty optional
// later means "leave it".
void device_state_t::apply_items() {
  IDirect3DDevice9* device = current_device();
  const scene_defaults_t& defaults = scene_defaults();

  light_ptr light = zero_light();
  // GetLight writes through this pointer, so it is detached first; the saved light must not be a
  // record that others hold.
  detach_light(light);
  if (SUCCEEDED(device->GetLight(0, light.get()))) {
    light_ = std::move(light);
    device->SetLight(0, defaults.light.get());
  }
  BOOL enable = FALSE;
  if (SUCCEEDED(device->GetLightEnable(0, &enable))) {
    light_enable_ = enable;
    device->LightEnable(0, FALSE);
  }
  IDirect3DSurface9* target = nullptr;
  if (SUCCEEDED(device->GetRenderTarget(0, &target))) {
    // GetRenderTarget hands over a reference, and the optional takes ownership of it without
    // adding another. The old target therefore stays alive while the back buffer is in its place.
    render_target_.emplace(target);
    set_back_buffer(device);
  }
  IDirect3DBaseTexture9* texture = nullptr;
  if (SUCCEEDED(device->GetTexture(0, &texture))) {
    // With no texture bound, the optional holds a null pointer, which is not the same as being
    // empty: restore_items then unbinds whatever the block's drawing left on the stage.
    texture_.emplace(texture);
    device->SetTexture(0, nullptr);
  }
  stream_source_t stream;
  IDirect3DVertexBuffer9* buffer = nullptr;
  // The offset and stride are saved with the buffer, since all three are needed to bind the stream
  // again.
  if (SUCCEEDED(device->GetStreamSource(0, &buffer, &stream.offset, &stream.stride))) {
    stream.buffer.reset(buffer);
    stream_source_ = std::move(stream);
    device->SetStreamSource(0, nullptr, 0, 0);
  }
  // The device has no per-stream frequency to report, so that item stays unsaved.
  IDirect3DIndexBuffer9* indices = nullptr;
  if (SUCCEEDED(device->GetIndices(&indices))) {
    indices_.emplace(indices);
    device->SetIndices(nullptr);
  }
  uint32_t fvf = 0;
  // Saved but not replaced: the block has no vertex format of its own, and drawing inside it may
  // set any.
  if (SUCCEEDED(device->GetFVF(&fvf))) fvf_ = fvf;
  material_ptr material = zero_material();
  detach_material(material);
  if (SUCCEEDED(device->GetMaterial(material.get()))) {
    material_ = std::move(material);
    device->SetMaterial(defaults.material.get());
  }
  blend_ptr blend = default_blend();
  // The render state table has already set the blend, so this normally captures preset 1 and not
  // the outer blend, whose values are in the `render_` slots. No detaching is needed, as
  // capture_blend replaces the pointer and does not write into the record.
  if (capture_blend(blend)) {
    blend_ = std::move(blend);
    apply_blend(*blend_presets()[1]);
  }
}

// Without `release` the block stays applied and keeps its saved values, so it can be restored
// again. With it, a second call does nothing until the next apply. If the device is gone, the
// saved references stay until a later apply or the destructor, which drops them without restoring
// anything.
void device_state_t::restore(bool release) {
  if (!applied_ || current_device() == nullptr) return;
  // Items go before states, the reverse of apply. The blend item holds the block's own blend, so
  // the render state rows must come last to bring back the outer factors and operation.
  restore_items();
  restore_states();
  if (!release) return;
  applied_ = false;
  release_references();
}

// Walks the items in the reverse order of apply_items. The optionals are only read here, so the
// references stay owned by the block until release_references.
void device_state_t::restore_items() {
  IDirect3DDevice9* device = current_device();
  if (blend_) apply_blend(**blend_);
  if (material_) device->SetMaterial(material_->get());
  if (fvf_) device->SetFVF(*fvf_);
  if (indices_) device->SetIndices(indices_->get());
  if (stream_source_)
    device->SetStreamSource(0, stream_source_->buffer.get(), stream_source_->offset,
                            stream_source_->stride);
  // The test asks whether the item was saved, not whether the pointer is null; a saved null is set
  // too and clears the stage.
  if (texture_) device->SetTexture(0, texture_->get());
  if (render_target_) device->SetRenderTarget(0, render_target_->get());
  if (light_enable_) device->LightEnable(0, *light_enable_);
  if (light_) device->SetLight(0, light_->get());
}

// Stages, samplers, then render states, the reverse of apply_states. Only the types are taken from
// the tables; the values come from the saved slots, which keep their contents afterwards.
void device_state_t::restore_states() {
  IDirect3DDevice9* device = current_device();
  for (size_t row = 0; row < stage_state_rows; ++row) {
    for (uint32_t stage = 0; stage < 2; ++stage) {
      const auto& saved = stage_[row * 2 + stage];
      if (saved)
        device->SetTextureStageState(
            stage, static_cast<D3DTEXTURESTAGESTATETYPE>(stage_rows[row].type), *saved);
    }
  }
  const auto& samplers = sampler_rows();
  for (size_t row = 0; row < sampler_state_rows; ++row) {
    for (uint32_t sampler = 0; sampler < 2; ++sampler) {
      const auto& saved = sampler_[row * 2 + sampler];
      if (saved)
        device->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(samplers[row].type),
                                *saved);
    }
  }
  for (size_t row = 0; row < render_state_rows; ++row) {
    if (render_[row]) device->SetRenderState(render_rows[row].state, *render_[row]);
  }
}

// Saved references go as soon as they are no longer needed, so that a block never keeps a resource
// alive after its pass, and a second apply does not leak the first one's.
void device_state_t::release_references() {
  // The three state arrays are left out because they hold plain numbers and keep no resource
  // alive. In restore this runs after the items are set, when the device has its own references to
  // what was bound again.
  light_.reset();
  light_enable_.reset();
  render_target_.reset();
  texture_.reset();
  stream_source_.reset();
  stream_frequency_.reset();
  indices_.reset();
  fvf_.reset();
  material_.reset();
  blend_.reset();
}

}  // namespace orvane::graphic
