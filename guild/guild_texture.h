// Pictures the guild hall draws itself, loaded as shared textures.
#pragma once

#include <memory>

class D3DTexture;

namespace pellix {

// The picture of that name under the bitmap folder; empty when it does not load.
std::shared_ptr<D3DTexture> LoadGuildTexture(const char* name);

}  // namespace pellix
