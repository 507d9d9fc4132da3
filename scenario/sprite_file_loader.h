// Loading a sprite file by its game path: the bytes read whole (disk, then the packs), the file
// read, its textures loaded from the sprite's folder and the sounds its texts name.
#pragma once

#include "scenario/sprite_file.h"

// Fills `out` from the file at `path` (a game path, "...\sprite\name.spr"). Textures load through
// the shared texture records at the current `TextureReduction`; a texture that does not load fails
// the file. Sounds ("sound\%s" .ogg, else .wav) load with creation flags 0x88, up to 64; one that
// does not load is skipped. A refused file logs one line naming it and returns false; `out` is then
// left partly filled, for the caller to discard.
bool LoadSpriteFile(const char* path, SpriteFileData* out);

// The sound of a name in an animation text, loaded as the file's next sound; -1 when there are
// already 64, when the name is not a relative name under the sound folder or when it does not load.
int32_t LoadSpriteSound(std::string_view name, std::vector<SpriteSoundRef>* sounds);
