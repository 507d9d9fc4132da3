// `EffectResources`: the textures and models an effect keeps for its life, and the one shared
// instance that clearing every effect empties.
#pragma once

#include <vector>

class D3DObject;
class D3DTexture;

struct EffectResources {
  EffectResources() = default;
  ~EffectResources() { Clear(); }
  EffectResources(const EffectResources&) = delete;
  EffectResources& operator=(const EffectResources&) = delete;

  // Makes the effect folder's texture of that name in the format that suits the back buffer and
  // keeps it; whether it was made.
  bool AddTexture(const char* name);
  // Every texture and model loses the count the list held.
  void Clear();

  std::vector<D3DTexture*> textures;
  std::vector<D3DObject*> models;
};

extern EffectResources g_effectResources;
