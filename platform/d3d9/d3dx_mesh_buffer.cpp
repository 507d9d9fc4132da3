// The library's byte block: a counted array of bytes, zeroed at creation.
#include <vector>

#include "platform/d3d9/d3dx_mesh.h"

namespace {

class CD3DXBuffer final : public ID3DXBuffer {
 public:
  explicit CD3DXBuffer(uint32_t size) : bytes_(size) {}
  void* GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
  uint32_t GetBufferSize() override { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

HRESULT D3DXCreateBuffer(uint32_t size, ID3DXBuffer** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = new CD3DXBuffer(size);
  return D3D_OK;
}
