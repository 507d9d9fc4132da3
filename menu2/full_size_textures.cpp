/*
 * Forces the global TextureReduction to 1 for a scope; nested instances must end in reverse order.
 */
#include "menu2/full_size_textures.h"

#include "media/device/d3d_texture.h"

FullSizeTextures::FullSizeTextures() : previous_(TextureReduction) { TextureReduction = 1; }

FullSizeTextures::~FullSizeTextures() { TextureReduction = previous_ != 0 ? previous_ : 1; }
