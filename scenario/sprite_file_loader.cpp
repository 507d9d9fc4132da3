// Loading a sprite file: its bytes, the reader, then the textures and sounds it names, and their
// release.
#include "scenario/sprite_file_loader.h"

#include <string>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_texture.h"
#include "media/sound/sound.h"
#include "platform/d3dx/d3dx_image.h"

namespace {

// Turns a game path into filled sprite data in stages: the whole file is read, the parser checks
// it, then the textures it listed are loaded. Sounds load during parsing, through a callback that
// appends to `out`, so they are already held when the first texture loads. Both kinds of engine
// object sit in smart pointers whose deleters call Release.
constexpr const char* kLoadTag = "SpriteResource::Load";

bool Refuse(const char* path, const char* why) {
  LogPrintf("%s: %s \"%s\"", kLoadTag, why, path);
  return false;
}

}  // namespace

void SpriteTextureRelease::operator()(D3DTexture* texture) const { texture->Release(); }
void SpriteSoundRelease::operator()(DSSound* sound) const { sound->Release(); }

int32_t LoadSpriteSound(std::string_view name, std::vector<SpriteSoundRef>* sounds) {
  // Tested before a buffer is created: with 63 sounds held the next one gets index 63, and the one
  // after that gets -1.
  if (sounds->size() >= static_cast<size_t>(kSpriteMaxSounds)) return -1;
  const std::string text(name);
  if (!IsRelativeDataName(name)) {
    Refuse(text.c_str(), "a sound name that is not relative to the sound folder");
    return -1;
  }
  if (TheDirectSound == nullptr) return -1;
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, text.c_str()) == nullptr) return -1;
  DSSound* sound = nullptr;
  if (FAILED(TheDirectSound->CreateWaveBuffer(0, path, &sound, kSpriteSoundFlags, 1.0f)) ||
      sound == nullptr)
    return -1;
  sounds->emplace_back(sound);
  return static_cast<int32_t>(sounds->size() - 1);
}

bool LoadSpriteFile(const char* path, SpriteFileData* out) {
  uint32_t size = 0;
  const FileBlock bytes = ReadWholeFile(0, path, &size);
  if (bytes == nullptr) return false;  // the whole-file read has logged the name
  const SpriteSoundLoader loadSound = [out](std::string_view name) {
    return LoadSpriteSound(name, &out->sounds);
  };
  if (const char* fault = ParseSpriteFile(bytes.get(), size, path, loadSound, out))
    return Refuse(path, fault);
  for (SpriteTexture& texture : out->textures) {
    D3DTexture* record = nullptr;
    if (FAILED(D3D_LoadTexture(texture.path.c_str(), &record, 0, 0, D3DFMT_UNKNOWN,
                               D3DX_FILTER_NONE, D3DPOOL_MANAGED, 0)))
      return Refuse(path, "a texture that cannot be loaded");
    // Ownership passes to `out` here, so when a later texture fails, the earlier ones are released
    // as the caller discards `out`.
    texture.texture.reset(record);
  }
  return true;
}
