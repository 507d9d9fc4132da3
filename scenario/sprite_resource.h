// `SpriteResource`: one loaded sprite file, shared by every instance that shows it, found again by
// its path without regard to case and freed with its last reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/sprite_file.h"

struct SpriteResource {
  int32_t references = 1;
  std::string path;  // the full game path it was loaded from: the key of the resource list
  SpriteFileData data;
};

// The resource of the file at `path` with one more reference: the listed one of that path, else a
// new one read from the file and listed. Null when the file does not load.
SpriteResource* AcquireSpriteResource(const char* path);
// Drops one reference; the last one frees the textures, sounds and code and unlists the resource.
void ReleaseSpriteResource(SpriteResource* resource);
// Every listed resource, in load order.
const std::vector<std::unique_ptr<SpriteResource>>& SpriteResourceList();

// The first animation of that name, letter case aside; null when there is none.
const SpriteAnimation* FindSpriteAnimation(const SpriteResource& resource, std::string_view name);
