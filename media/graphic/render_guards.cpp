// The scoped state guards, the two composite guards of 2D and 3D drawing, and the transform setter
// that keeps the cached camera matrices in step.
#include "media/graphic/render_guards.h"

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/device/virtual_screen.h"
#include "media/graphic/graphic_system.h"
#include "platform/win32/error_text.h"

// Saves, changes and restores single device values by scope. A state guard's constructor reads the
// old value and notes in saved_ whether that worked; its destructor writes back only then, so
// guards on the same state must nest. The device is looked up again for the restore, since it may
// be gone by scope end. Transforms are set through this function, so the application's cached
// matrices follow both the change and the restore. The composite guards hold simple ones as
// members and rely on member order.
HRESULT D3D_SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr)
    return D3DERR_INVALIDCALL;
  D3DApplication& app = *TheD3DApplication;
  // The cache is written before the device call, so it takes the new matrix even if SetTransform
  // then fails.
  if (state == D3DTS_WORLD) app.world = *matrix;
  if (state == D3DTS_VIEW) app.view = *matrix;
  if (state == D3DTS_PROJECTION) app.projection = *matrix;
  return app.device->SetTransform(state, matrix);
}

namespace orvane::graphic {

render_state_guard_t::render_state_guard_t(D3DRENDERSTATETYPE state) : state_(state) {
  IDirect3DDevice9* device = current_device();
  saved_ = device != nullptr && SUCCEEDED(device->GetRenderState(state, &value_));
}

render_state_guard_t::render_state_guard_t(D3DRENDERSTATETYPE state, uint32_t value)
    : render_state_guard_t(state) {
  // saved_ is true only if a device was found a moment ago, so the pointer is not tested again.
  if (saved_) current_device()->SetRenderState(state, value);
}

// Turns true into 1 and false into 0. Pass 0u or false, since a plain int 0 fits both overloads
// equally and does not compile.
render_state_guard_t::render_state_guard_t(D3DRENDERSTATETYPE state, bool value)
    : render_state_guard_t(state, static_cast<uint32_t>(value ? 1 : 0)) {}

render_state_guard_t::~render_state_guard_t() {
  IDirect3DDevice9* device = current_device();
  if (saved_ && device != nullptr) device->SetRenderState(state_, value_);
}

sampler_state_guard_t::sampler_state_guard_t(uint32_t sampler, D3DSAMPLERSTATETYPE type)
    : sampler_(sampler), type_(type) {
  IDirect3DDevice9* device = current_device();
  saved_ = device != nullptr && SUCCEEDED(device->GetSamplerState(sampler, type, &value_));
}

sampler_state_guard_t::sampler_state_guard_t(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                             uint32_t value)
    : sampler_state_guard_t(sampler, type) {
  if (saved_) current_device()->SetSamplerState(sampler, type, value);
}

sampler_state_guard_t::~sampler_state_guard_t() {
  IDirect3DDevice9* device = current_device();
  if (saved_ && device != nullptr) device->SetSamplerState(sampler_, type_, value_);
}

texture_guard_t::texture_guard_t(uint32_t stage, IDirect3DBaseTexture9* texture) : stage_(stage) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  // A stage with nothing bound reads as null and still counts as saved, so the restore unbinds it
  // again. A texture read here carries a reference, which keeps it alive while another is bound.
  saved_ = SUCCEEDED(device->GetTexture(stage, &texture_));
  if (saved_) device->SetTexture(stage, texture);
}

// The cast picks the base texture overload; a bare nullptr would also match the D3DTexture record
// one.
texture_guard_t::texture_guard_t(uint32_t stage)
    : texture_guard_t(stage, static_cast<IDirect3DBaseTexture9*>(nullptr)) {}

texture_guard_t::texture_guard_t(uint32_t stage, const D3DTexture* record)
    : texture_guard_t(stage, static_cast<IDirect3DBaseTexture9*>(record != nullptr ? record->texture
                                                                                   : nullptr)) {}

texture_guard_t::~texture_guard_t() {
  IDirect3DDevice9* device = current_device();
  // Bound again before the Release below, so the device has its own reference by the time this one
  // goes.
  if (saved_ && device != nullptr) device->SetTexture(stage_, texture_);
  // The read's reference goes whatever happened.
  if (texture_ != nullptr) texture_->Release();
}

fvf_guard_t::fvf_guard_t(uint32_t fvf) {
  IDirect3DDevice9* device = current_device();
  saved_ = device != nullptr && SUCCEEDED(device->GetFVF(&fvf_));
  if (saved_) device->SetFVF(fvf);
}

fvf_guard_t::~fvf_guard_t() {
  IDirect3DDevice9* device = current_device();
  if (saved_ && device != nullptr) device->SetFVF(fvf_);
}

stream_source_guard_t::stream_source_guard_t(uint32_t stream, IDirect3DVertexBuffer9* buffer,
                                             uint32_t offset, uint32_t stride)
    : stream_(stream) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  // The reference gained with buffer_ keeps the old vertex buffer alive until the destructor binds
  // it again.
  saved_ = SUCCEEDED(device->GetStreamSource(stream, &buffer_, &offset_, &stride_));
  if (saved_) device->SetStreamSource(stream, buffer, offset, stride);
}

stream_source_guard_t::~stream_source_guard_t() {
  IDirect3DDevice9* device = current_device();
  if (saved_ && device != nullptr) device->SetStreamSource(stream_, buffer_, offset_, stride_);
  // The read's reference goes whatever happened.
  if (buffer_ != nullptr) buffer_->Release();
}

index_buffer_guard_t::index_buffer_guard_t(IDirect3DIndexBuffer9* buffer) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  saved_ = SUCCEEDED(device->GetIndices(&buffer_));
  if (saved_) device->SetIndices(buffer);
}

index_buffer_guard_t::~index_buffer_guard_t() {
  IDirect3DDevice9* device = current_device();
  // Same order as for textures: bind first, then release.
  if (saved_ && device != nullptr) device->SetIndices(buffer_);
  if (buffer_ != nullptr) buffer_->Release();
}

transform_guard_t::transform_guard_t(D3DTRANSFORMSTATETYPE state)
    : state_(state), matrix_(identity_matrix()) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  detach_matrix(matrix_);  // the read writes into it: never into the shared identity
  saved_ = SUCCEEDED(device->GetTransform(state, matrix_.get()));
}

transform_guard_t::transform_guard_t(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix)
    : transform_guard_t(state) {
  // Goes through the setter, not straight to the device, so that a cached world, view or
  // projection matrix changes too.
  if (saved_) D3D_SetTransform(state, &matrix);
}

transform_guard_t::~transform_guard_t() {
  // No device test is needed, as D3D_SetTransform returns an error code without one.
  if (saved_) D3D_SetTransform(state_, matrix_.get());
}

light_guard_t::light_guard_t(uint32_t index) : index_(index) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  // light_ starts empty, so this makes the zero record that GetLight fills.
  detach_light(light_);
  saved_ = SUCCEEDED(device->GetLight(index, light_.get()));
}

light_guard_t::~light_guard_t() {
  IDirect3DDevice9* device = current_device();
  if (saved_ && device != nullptr) device->SetLight(index_, light_.get());
}

light_enable_guard_t::light_enable_guard_t(uint32_t index) : index_(index) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  BOOL enable = FALSE;
  saved_ = SUCCEEDED(device->GetLightEnable(index, &enable));
  enable_ = static_cast<uint8_t>(enable);
}

light_enable_guard_t::~light_enable_guard_t() {
  IDirect3DDevice9* device = current_device();
  if (saved_ && device != nullptr) device->LightEnable(index_, enable_);
}

blend_backup_t::blend_backup_t() : blend_(default_blend()) { saved_ = capture_blend(blend_); }

blend_backup_t::~blend_backup_t() {
  if (saved_) apply_blend(*blend_);
}

blend_guard_t::blend_guard_t(const raw_blend_t& blend) {
  // backup_ is a member, so it captured the old blend before this body runs, and its own
  // destructor puts that back.
  if (backup_.saved()) apply_blend(blend);
}

// Matches a begin made by the caller, as the guard makes none itself; the system must outlive the
// guard.
system_end_guard_t::~system_end_guard_t() { system_.end(); }

// Members are made in the order the header declares them, which ends with the blend, and undone in
// reverse. A state whose read failed keeps its present value while the others are still set.
sprite_state_guard_t::sprite_state_guard_t()
    : cull_(D3DRS_CULLMODE, static_cast<uint32_t>(D3DCULL_CCW)),
      lighting_(D3DRS_LIGHTING, false),
      specular_(D3DRS_SPECULARENABLE, false),
      fog_(D3DRS_FOGENABLE, false),
      z_(D3DRS_ZENABLE, 0u),
      z_write_(D3DRS_ZWRITEENABLE, false),
      alpha_ref_(D3DRS_ALPHAREF, 1u),
      alpha_test_(D3DRS_ALPHATESTENABLE, false),
      alpha_blend_(D3DRS_ALPHABLENDENABLE, true),
      blend_(*blend_presets()[1]) {}

// blend_ is not listed but is still built, between max_anisotropy_ and light_, and captures the
// blend. The sampler and the light are those of index 0 only.
scene_state_backup_t::scene_state_backup_t()
    : cull_(D3DRS_CULLMODE),
      lighting_(D3DRS_LIGHTING),
      ambient_(D3DRS_AMBIENT),
      specular_(D3DRS_SPECULARENABLE),
      z_(D3DRS_ZENABLE),
      z_write_(D3DRS_ZWRITEENABLE),
      alpha_ref_(D3DRS_ALPHAREF),
      alpha_test_(D3DRS_ALPHATESTENABLE),
      alpha_blend_(D3DRS_ALPHABLENDENABLE),
      fog_(D3DRS_FOGENABLE),
      fog_vertex_mode_(D3DRS_FOGVERTEXMODE),
      fog_table_mode_(D3DRS_FOGTABLEMODE),
      fog_colour_(D3DRS_FOGCOLOR),
      range_fog_(D3DRS_RANGEFOGENABLE),
      fog_start_(D3DRS_FOGSTART),
      fog_end_(D3DRS_FOGEND),
      min_filter_(0, D3DSAMP_MINFILTER),
      mag_filter_(0, D3DSAMP_MAGFILTER),
      max_anisotropy_(0, D3DSAMP_MAXANISOTROPY),
      light_(0),
      light_enable_(0) {}

}  // namespace orvane::graphic
