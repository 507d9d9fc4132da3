// The textures game code holds: `orvane::graphic::texture_t` names an image and loads it on first
// use; a file texture goes through the shared texture cache, a memory texture is made at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "media/device/d3d_texture.h"
#include "media/graphic/graphic_records.h"
#include "media/graphic/texture_cache.h"
#include "platform/win32/sync.h"

namespace smart_ptr {
// Puts a record that holds one count under `out`, replacing what `out` held.
void wrap_texture(D3DTexture* record, std::shared_ptr<D3DTexture>& out);
}  // namespace smart_ptr

namespace orvane::graphic {

using engine_texture_ptr = std::shared_ptr<D3DTexture>;

class texture_t {
 public:
  enum : int32_t { not_tried = 0, loaded = 1, failed = -1 };

  virtual ~texture_t();
  texture_t(const texture_t&) = delete;
  texture_t& operator=(const texture_t&) = delete;

  // Call before drawing; the device texture is none while the state is `failed`.
  virtual void load() = 0;

  const std::string& name() const { return name_; }
  int32_t state() const { return state_; }
  const engine_texture_ptr& engine_texture() const { return engine_; }
  IDirect3DTexture9* device_texture() const { return device_; }

 protected:
  explicit texture_t(const char* name);
  // Takes a reference on the engine texture's device texture before letting the old one go.
  void take_device_texture();

  std::string name_;
  int32_t state_ = not_tried;
  engine_texture_ptr engine_;
  IDirect3DTexture9* device_ = nullptr;
};

class file_texture_t : public texture_t {
 public:
  // The cache key: the lower-cased name and the six load parameters.
  struct key_t {
    std::string name;
    uint32_t options = 0;
    uint32_t usage = 0;
    uint32_t format = 0;
    uint32_t pool = 0;
    uint32_t filter = 0;
    uint32_t colour_key = 0;

    // The key of a file texture: options 0, usage 0, the image's format, managed, unfiltered, no
    // colour key.
    static key_t of_file(const std::string& name);
    uint32_t hash() const;
    bool operator==(const key_t&) const = default;
  };

  explicit file_texture_t(const char* name);
  // Loads once; two threads asking at the same time load once between them.
  void load() override;

 private:
  CriticalSection lock_;
};

class memory_texture_t : public texture_t {
 public:
  // Makes the engine texture at once (not cached); none without a device or on a decode failure.
  memory_texture_t(const void* bytes, size_t count, const char* name);
  void load() override;
};

// A file texture owned by a shared pointer, not loaded yet.
std::shared_ptr<texture_t> make_shared_file_texture(const char* name);

// Lower-cases single-byte letters; double-byte characters stay as they are.
std::string lower_texture_name(const std::string& name);

using texture_cache_t = caches_t<file_texture_t::key_t, D3DTexture>;
// The one cache of file textures, registered with the cache registry for the life of the program.
texture_cache_t& texture_cache();

}  // namespace orvane::graphic
