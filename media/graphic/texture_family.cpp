// Lazy textures: file textures loaded once through the texture cache, memory textures made at once.
#include "media/graphic/texture_family.h"

#include <mutex>

#include "media/device/d3d_application.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/text/cp932.h"
#include "platform/win32/error_text.h"

namespace smart_ptr {

// Gives game code textures that load on first use and share decoded files. A file texture turns
// its name into a key, asks the shared cache and decodes only on a miss, then takes its own
// reference on the device texture; a memory texture decodes in its constructor, and load() only
// publishes the result. state_ leaves not_tried once, so a failed load is not tried again. While a
// texture keeps engine_, the cache's purges leave that entry in place.
void wrap_texture(D3DTexture* record, std::shared_ptr<D3DTexture>& out) {
  out = std::shared_ptr<D3DTexture>(record, releaser_t{});
}

}  // namespace smart_ptr

namespace orvane::graphic {

std::string lower_texture_name(const std::string& name) {
  std::string lowered = name;
  for (size_t i = 0; i < lowered.size(); ++i) {
    const auto byte = static_cast<unsigned char>(lowered[i]);
    // In code page 932 the pair 0x83 0x41 is one character; lowering its second byte to 0x61 would
    // name a different one. A lead byte at the very end only moves i past the size, which ends the
    // loop.
    if (IsDBCSLeadByte(byte)) {
      ++i;  // the trail byte may look like a capital letter: it is left alone
      continue;
    }
    if (byte >= 'A' && byte <= 'Z') lowered[i] = static_cast<char>(byte - 'A' + 'a');
  }
  return lowered;
}

file_texture_t::key_t file_texture_t::key_t::of_file(const std::string& name) {
  key_t key;
  key.name = lower_texture_name(name);
  key.pool = D3DPOOL_MANAGED;
  key.filter = D3DX_FILTER_NONE;
  return key;
}

// FNV-1 order over the name's bytes as signed chars, then the six parameters.
uint32_t file_texture_t::key_t::hash() const {
  uint32_t h = 0x811C9DC5u;
  for (const char c : name) {
    if (c == '\0') break;
    h *= 0x01000193u;
    // Sign extension is part of the result: byte 0x83 goes in as 0xFFFFFF83 and flips the upper 24
    // bits too.
    h ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  }
  return h ^ options ^ usage ^ format ^ pool ^ filter ^ colour_key;
}

texture_t::texture_t(const char* name) : name_(name != nullptr ? name : "") {}

texture_t::~texture_t() {
  if (device_ != nullptr) device_->Release();
}

void texture_t::take_device_texture() {
  IDirect3DTexture9* texture = engine_ ? engine_->texture : nullptr;
  // The old and the new pointer may be the same texture, and releasing its last reference first
  // would destroy it.
  if (texture != nullptr) texture->AddRef();
  if (device_ != nullptr) device_->Release();
  device_ = texture;
}

file_texture_t::file_texture_t(const char* name) : texture_t(name) {}

std::shared_ptr<texture_t> make_shared_file_texture(const char* name) {
  return std::make_shared<file_texture_t>(name);
}

void file_texture_t::load() {
  std::lock_guard<CriticalSection> hold(lock_);
  if (state_ != not_tried) return;
  const key_t key = key_t::of_file(name_);
  texture_cache_t& cache = texture_cache();
  if (!cache.find(key, engine_)) {
    D3DTexture* record = nullptr;
    const HRESULT hr = D3D_LoadTexture(key.name.c_str(), &record, key.options, key.usage,
                                       static_cast<D3DFORMAT>(key.format), key.filter,
                                       static_cast<D3DPOOL>(key.pool), key.colour_key);
    if (FAILED(hr) || record == nullptr) {
      state_ = failed;
      return;
    }
    smart_ptr::wrap_texture(record, engine_);
    cache.insert(key, engine_);
  }
  take_device_texture();
  if (device_ != nullptr) {
    state_ = loaded;
    return;
  }
  engine_.reset();
  state_ = failed;
}

memory_texture_t::memory_texture_t(const void* bytes, size_t count, const char* name)
    : texture_t(name) {
  // Each early return leaves engine_ empty, which load() later turns into the failed state.
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return;
  if (bytes == nullptr || count == 0 || count > UINT32_MAX) return;
  D3DTexture* record = nullptr;
  if (FAILED(D3D_LoadTextureFromMemory(bytes, static_cast<uint32_t>(count), &record)) ||
      record == nullptr)
    return;
  smart_ptr::wrap_texture(record, engine_);
  engine_->name = name_;
}

void memory_texture_t::load() {
  if (state_ != not_tried) return;
  take_device_texture();
  state_ = device_ != nullptr ? loaded : failed;
}

}  // namespace orvane::graphic
