// The icon picture of an item as a texture, for the item effects of the guild hall's scripts.
#pragma once

#include <cstdint>
#include <memory>

class D3DTexture;

namespace pellix {

// The picture "icon\<name>" of the icon row with exactly that key; empty without a row or when
// the picture does not load.
std::shared_ptr<D3DTexture> GetItemIconTexture(uint32_t key);

}  // namespace pellix
