// The entry that makes the 3D object: the GL object, or the null one where a test or the
// environment (CORVALIS_D3D_DEVICE=null) asks for it.
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/gl_context.h"
#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3d9/null_device.h"

namespace {

bool NullChosen() {
  const char* chosen = std::getenv("CORVALIS_D3D_DEVICE");
  return NullDirect3DChosen() || (chosen != nullptr && std::strcmp(chosen, "null") == 0);
}

}  // namespace

IDirect3D9* Direct3DCreate9(uint32_t sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return NullChosen() ? CreateNullDirect3D() : CreateGlDirect3D();
}

void PrepareDirect3D() {
  if (!NullChosen()) GlContext::StartDriverLoad();
}

bool Direct3DPrepared() { return GlContext::DriverLoaded(); }

void WaitForDirect3D() { GlContext::WaitForDriverLoad(); }
