// The binary encoding of `orvane::j2b::value_t`: a tag byte and a little-endian payload, numbers
// in the smallest form that keeps them exact.
#include "core/value.h"
#include "core/value_tags.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace orvane::j2b {
namespace {

// Encodes a value tree depth-first by appending to one byte vector: write_document frames the root
// between the document tags, and write_binary picks the tag by type and calls itself for array
// elements and object values. Containers store no count, so their extent is known only from the
// matching end tag. Lengths and numbers go through the helper below, lowest byte first whatever
// the host's byte order.
void PutLittleEndian(std::vector<unsigned char>& out, uint64_t bits, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

void WriteNumber(std::vector<unsigned char>& out, double d) {
  // Each range test comes before the conversion it guards: converting an out-of-range double
  // to an integer is undefined.
  if (d >= 0 && d <= 4294967295.0 && d == std::trunc(d)) {
    // Tried before int32, so a whole number that fits both takes this form: 5 becomes 0B 05 00 00
    // 00.
    out.push_back(tag_uint32);
    PutLittleEndian(out, static_cast<uint32_t>(d), 4);
    return;
  }
  if (d >= -2147483648.0 && d <= 2147483647.0 && d == std::trunc(d)) {
    out.push_back(tag_int32);
    // The step through int32_t matters: converting a negative double straight to unsigned is
    // undefined. -2 is stored as FE FF FF FF.
    PutLittleEndian(out, static_cast<uint32_t>(static_cast<int32_t>(d)), 4);
    return;
  }
  // Infinity lies above FLT_MAX and needs its own test. 0.5 survives the round trip and takes four
  // bytes; 0.1 does not and, like NaN, falls through to the double form.
  if (std::isinf(d) ||
      (std::fabs(d) <= FLT_MAX && static_cast<double>(static_cast<float>(d)) == d)) {
    const float f = static_cast<float>(d);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    out.push_back(tag_float);
    PutLittleEndian(out, bits, 4);
    return;
  }
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  out.push_back(tag_double);
  PutLittleEndian(out, bits, 8);
}

void WriteString(std::vector<unsigned char>& out, const std::string& text) {
  const size_t n = text.size();
  // The length counts bytes, not characters: 255 still fits string8, while 256 becomes string16
  // with length bytes 00 01.
  if (n <= 0xFF) {
    out.push_back(tag_string8);
    PutLittleEndian(out, n, 1);
  } else if (n <= 0xFFFF) {
    out.push_back(tag_string16);
    PutLittleEndian(out, n, 2);
  } else {
    out.push_back(tag_string32);
    PutLittleEndian(out, n, 4);
  }
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

void value_t::write_binary(std::vector<unsigned char>& out) const {
  switch (type_) {
    case type_bool: out.push_back(payload_.flag ? tag_true : tag_false); return;
    case type_number: WriteNumber(out, payload_.number); return;
    case type_string: WriteString(out, *payload_.text); return;
    case type_array:
      out.push_back(tag_array_start);
      for (const value_t& element : *payload_.elements) element.write_binary(out);
      out.push_back(tag_array_end);
      return;
    case type_object:
      out.push_back(tag_object_start);
      for (const auto& [key, value] : *payload_.members) {
        // The key carries its own string tag, which is what tells a further member from the end
        // tag.
        WriteString(out, key);
        value.write_binary(out);
      }
      out.push_back(tag_object_end);
      return;
    default: out.push_back(tag_null); return;
  }
}

std::vector<unsigned char> write_document(const value_t& value) {
  std::vector<unsigned char> out{tag_document_start};
  value.write_binary(out);
  out.push_back(tag_document_end);
  return out;
}

}  // namespace orvane::j2b
