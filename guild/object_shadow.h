// The round floor shadow of guild scene objects: one "shadow" texture shared by every object,
// loaded by the first and released by the last.
#pragma once

class D3DTexture;

namespace pellix {

// One reference each; the first loads the texture (absent when it does not load), the last
// releases it.
void AcquireShadowTexture();
void ReleaseShadowTexture();
// Null while absent.
D3DTexture* ShadowTexture();

}  // namespace pellix
