// The entry that makes the 3D object. Until a rendering back end exists it is the null object.
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/null_device.h"

IDirect3D9* Direct3DCreate9(uint32_t sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return CreateNullDirect3D();
}
