// The library's counted byte buffer: a file encoded in memory, a compiler's message text, compressed
// animation data.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/d3d9/d3d9.h"

class ID3DXBuffer : public D3DUnknown {
 public:
  explicit ID3DXBuffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void* GetBufferPointer() { return bytes_.data(); }
  uint32_t GetBufferSize() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

// A buffer holding text and a terminating zero (the zero is counted in the size, as the compiler's
// messages count it).
inline ID3DXBuffer* MakeTextBuffer(std::string_view text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return new ID3DXBuffer(std::move(bytes));
}

// A buffer of size zeroed bytes.
inline HRESULT D3DXCreateBuffer(uint32_t size, ID3DXBuffer** buffer) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = new ID3DXBuffer(std::vector<uint8_t>(size));
  return D3D_OK;
}
