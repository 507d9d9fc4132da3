// Scoped guards over the device's state: each reads a value when made, sets the new one when the read
// worked and puts the read value back at scope end, so drawing code leaves the device as it found it.
#pragma once

#include <cstdint>

#include "media/graphic/blend_presets.h"
#include "media/graphic/graphic_records.h"

class D3DTexture;

// Sets a transform on the device; world, view and projection also go into `D3DApplication`'s
// cached matrices first.
HRESULT D3D_SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);

namespace orvane::graphic {

class system_t;

// A guard whose read failed neither sets nor restores anything.
class render_state_guard_t {
 public:
  // Saves only: scene code may then change the state freely.
  explicit render_state_guard_t(D3DRENDERSTATETYPE state);
  render_state_guard_t(D3DRENDERSTATETYPE state, uint32_t value);
  render_state_guard_t(D3DRENDERSTATETYPE state, bool value);
  ~render_state_guard_t();
  render_state_guard_t(const render_state_guard_t&) = delete;
  render_state_guard_t& operator=(const render_state_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  D3DRENDERSTATETYPE state_;
  uint32_t value_ = 0;
  bool saved_ = false;
};

class sampler_state_guard_t {
 public:
  sampler_state_guard_t(uint32_t sampler, D3DSAMPLERSTATETYPE type);  // saves only
  sampler_state_guard_t(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
  ~sampler_state_guard_t();
  sampler_state_guard_t(const sampler_state_guard_t&) = delete;
  sampler_state_guard_t& operator=(const sampler_state_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  uint32_t sampler_;
  D3DSAMPLERSTATETYPE type_;
  uint32_t value_ = 0;
  bool saved_ = false;
};

class texture_guard_t {
 public:
  texture_guard_t(uint32_t stage, IDirect3DBaseTexture9* texture);
  // Unbinds the stage.
  explicit texture_guard_t(uint32_t stage);
  // The record's device texture, or none without a record.
  texture_guard_t(uint32_t stage, const D3DTexture* record);
  ~texture_guard_t();
  texture_guard_t(const texture_guard_t&) = delete;
  texture_guard_t& operator=(const texture_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  uint32_t stage_;
  IDirect3DBaseTexture9* texture_ = nullptr;  // holds a reference while saved
  bool saved_ = false;
};

class fvf_guard_t {
 public:
  explicit fvf_guard_t(uint32_t fvf);
  ~fvf_guard_t();
  fvf_guard_t(const fvf_guard_t&) = delete;
  fvf_guard_t& operator=(const fvf_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  uint32_t fvf_ = 0;
  bool saved_ = false;
};

// A stream's vertex buffer, offset and stride.
class stream_source_guard_t {
 public:
  stream_source_guard_t(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                        uint32_t stride);
  ~stream_source_guard_t();
  stream_source_guard_t(const stream_source_guard_t&) = delete;
  stream_source_guard_t& operator=(const stream_source_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  uint32_t stream_;
  IDirect3DVertexBuffer9* buffer_ = nullptr;  // holds a reference while saved
  uint32_t offset_ = 0;
  uint32_t stride_ = 0;
  bool saved_ = false;
};

// The index buffer.
class index_buffer_guard_t {
 public:
  explicit index_buffer_guard_t(IDirect3DIndexBuffer9* buffer);
  ~index_buffer_guard_t();
  index_buffer_guard_t(const index_buffer_guard_t&) = delete;
  index_buffer_guard_t& operator=(const index_buffer_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  IDirect3DIndexBuffer9* buffer_ = nullptr;  // holds a reference while saved
  bool saved_ = false;
};

class transform_guard_t {
 public:
  explicit transform_guard_t(D3DTRANSFORMSTATETYPE state);  // saves only
  transform_guard_t(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix);
  ~transform_guard_t();
  transform_guard_t(const transform_guard_t&) = delete;
  transform_guard_t& operator=(const transform_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  D3DTRANSFORMSTATETYPE state_;
  matrix_ptr matrix_;
  bool saved_ = false;
};

// Saves a light; the holder may change it freely until scope end.
class light_guard_t {
 public:
  explicit light_guard_t(uint32_t index);
  ~light_guard_t();
  light_guard_t(const light_guard_t&) = delete;
  light_guard_t& operator=(const light_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  uint32_t index_;
  light_ptr light_;
  bool saved_ = false;
};

class light_enable_guard_t {
 public:
  explicit light_enable_guard_t(uint32_t index);
  ~light_enable_guard_t();
  light_enable_guard_t(const light_enable_guard_t&) = delete;
  light_enable_guard_t& operator=(const light_enable_guard_t&) = delete;
  bool saved() const { return saved_; }

 private:
  uint32_t index_;
  uint8_t enable_ = 0;
  bool saved_ = false;
};

// Saves the blend without setting one.
class blend_backup_t {
 public:
  blend_backup_t();
  ~blend_backup_t();
  blend_backup_t(const blend_backup_t&) = delete;
  blend_backup_t& operator=(const blend_backup_t&) = delete;
  bool saved() const { return saved_; }

 private:
  blend_ptr blend_;
  bool saved_ = false;
};

class blend_guard_t {
 public:
  explicit blend_guard_t(const raw_blend_t& blend);
  ~blend_guard_t() = default;
  blend_guard_t(const blend_guard_t&) = delete;
  blend_guard_t& operator=(const blend_guard_t&) = delete;
  bool saved() const { return backup_.saved(); }

 private:
  blend_backup_t backup_;
};

// Ends a graphic system's pass at scope end.
class system_end_guard_t {
 public:
  explicit system_end_guard_t(system_t& system) : system_(system) {}
  ~system_end_guard_t();
  system_end_guard_t(const system_end_guard_t&) = delete;
  system_end_guard_t& operator=(const system_end_guard_t&) = delete;

 private:
  system_t& system_;
};

// The state of 2D drawing: no culling surprises, lighting, fog or depth; alpha blending with the
// default blend. Members come back in the reverse order of their making.
class sprite_state_guard_t {
 public:
  sprite_state_guard_t();
  sprite_state_guard_t(const sprite_state_guard_t&) = delete;
  sprite_state_guard_t& operator=(const sprite_state_guard_t&) = delete;

 private:
  render_state_guard_t cull_;
  render_state_guard_t lighting_;
  render_state_guard_t specular_;
  render_state_guard_t fog_;
  render_state_guard_t z_;
  render_state_guard_t z_write_;
  render_state_guard_t alpha_ref_;
  render_state_guard_t alpha_test_;
  render_state_guard_t alpha_blend_;
  blend_guard_t blend_;
};

// Saves, without setting, the states 3D scene code changes; all come back in reverse order.
class scene_state_backup_t {
 public:
  scene_state_backup_t();
  scene_state_backup_t(const scene_state_backup_t&) = delete;
  scene_state_backup_t& operator=(const scene_state_backup_t&) = delete;

 private:
  render_state_guard_t cull_;
  render_state_guard_t lighting_;
  render_state_guard_t ambient_;
  render_state_guard_t specular_;
  render_state_guard_t z_;
  render_state_guard_t z_write_;
  render_state_guard_t alpha_ref_;
  render_state_guard_t alpha_test_;
  render_state_guard_t alpha_blend_;
  render_state_guard_t fog_;
  render_state_guard_t fog_vertex_mode_;
  render_state_guard_t fog_table_mode_;
  render_state_guard_t fog_colour_;
  render_state_guard_t range_fog_;
  render_state_guard_t fog_start_;
  render_state_guard_t fog_end_;
  sampler_state_guard_t min_filter_;
  sampler_state_guard_t mag_filter_;
  sampler_state_guard_t max_anisotropy_;
  blend_backup_t blend_;
  light_guard_t light_;
  light_enable_guard_t light_enable_;
};

}  // namespace orvane::graphic
