// Writes model files in the binary form, token by token, for tests that need one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/xfile/x_file.h"

namespace platform::xfile {

// Token writer for the binary form.
class BinaryWriter {
 public:
  explicit BinaryWriter(const char* header = "xof 0303bin 0032") {
    bytes_.insert(bytes_.end(), header, header + 16);
  }
  BinaryWriter& Token(uint16_t id) { return U16(id); }
  BinaryWriter& Name(const std::string& s) {
    Token(1).U32(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  BinaryWriter& String(const std::string& s) {
    Token(2).U32(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return Token(20);
  }
  BinaryWriter& Guid(const GUID& g) {
    Token(5).U32(g.Data1).U16(g.Data2).U16(g.Data3);
    bytes_.insert(bytes_.end(), g.Data4, g.Data4 + 8);
    return *this;
  }
  BinaryWriter& Integers(const std::vector<uint32_t>& v) {
    Token(6).U32(static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) U32(x);
    return *this;
  }
  BinaryWriter& Floats(const std::vector<float>& v) {
    Token(7).U32(static_cast<uint32_t>(v.size()));
    for (float f : v) {
      uint32_t bits = 0;
      std::memcpy(&bits, &f, 4);
      U32(bits);
    }
    return *this;
  }
  BinaryWriter& Open() { return Token(10); }
  BinaryWriter& Close() { return Token(11); }
  BinaryWriter& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  BinaryWriter& U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace platform::xfile
