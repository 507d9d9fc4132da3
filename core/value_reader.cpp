// Reading binary value documents: every tag, length and payload is checked against the bytes
// that remain, and nesting is limited, so no input reads out of bounds or exhausts the stack.
#include "core/value.h"
#include "core/value_tags.h"

#include <cstring>

#include "core/path_table.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"

namespace orvane::j2b {
namespace {

// Reads at a position that must stay below the limit.
class Reader {
 public:
  Reader(const unsigned char* at, const unsigned char* limit) : at_(at), limit_(limit) {}

  const unsigned char* position() const { return at_; }

  bool ReadValue(value_t& target, int depth) {
    // A one-byte input starts the reader past its limit; this test refuses it before remaining()
    // is ever asked to subtract.
    if (at_ >= limit_) return false;
    const unsigned char tag = *at_++;
    switch (tag) {
      case tag_object_start: return ReadObject(target, depth);
      case tag_array_start: return ReadArray(target, depth);
      case tag_null: target.release(); return true;
      case tag_true: target.set_bool(1); return true;
      case tag_false: target.set_bool(0); return true;
      // The tag decides how the bytes are read before they become a double: FF FF FF FF is -1 as
      // int32_t but 4294967295 as uint32_t.
      case tag_int32: return ReadFixed<int32_t>(target);
      case tag_uint32: return ReadFixed<uint32_t>(target);
      case tag_float: return ReadFixed<float>(target);
      case tag_double: return ReadFixed<double>(target);
      case tag_string8:
      case tag_string16:
      case tag_string32: {
        std::string_view text;
        if (!ReadString(tag, text)) return false;
        target.set_string(text);
        return true;
      }
      default: return false;
    }
  }

 private:
  // Relies on the position not being past the limit, since a negative difference would turn into a
  // huge size.
  size_t remaining() const { return static_cast<size_t>(limit_ - at_); }

  bool ReadObject(value_t& target, int depth) {
    // The root has depth 0, so 256 containers may nest (depths 0 to 255) and the next is refused;
    // a plain value at depth 256 still reads.
    if (depth >= kMaxNestingDepth) return false;
    target.reset_type(type_object);
    object_t& members = *target.get_object();
    while (at_ < limit_) {
      const unsigned char tag = *at_++;
      if (tag == tag_object_end) return true;
      if (tag != tag_string8 && tag != tag_string16 && tag != tag_string32) return false;
      std::string_view key;
      if (!ReadString(tag, key)) return false;
      // A repeated key reads into the same member: the last occurrence wins.
      if (!ReadValue(members.get_or_insert(std::string(key)), depth + 1)) return false;
    }
    return false;
  }

  bool ReadArray(value_t& target, int depth) {
    if (depth >= kMaxNestingDepth) return false;
    target.reset_type(type_array);
    array_t& elements = *target.get_array();
    while (at_ < limit_) {
      // Looked at without advancing, because any other tag belongs to the element and ReadValue
      // has to read it itself.
      if (*at_ == tag_array_end) {
        ++at_;
        return true;
      }
      elements.emplace_back();
      // The reference stays valid during the nested read, which fills this element and does not
      // grow `elements`.
      if (!ReadValue(elements.back(), depth + 1)) return false;
    }
    return false;
  }

  template <typename Number>
  bool ReadFixed(value_t& target) {
    if (remaining() < sizeof(Number)) return false;
    // Little-endian on the wire and in memory here.
    Number number;
    // Copied bytewise because the position need not be aligned for Number.
    std::memcpy(&number, at_, sizeof number);
    at_ += sizeof number;
    target.set_number(static_cast<double>(number));
    return true;
  }

  bool ReadString(unsigned char tag, std::string_view& text) {
    const size_t width = tag == tag_string8 ? 1 : tag == tag_string16 ? 2 : 4;
    if (remaining() < width) return false;
    size_t length = 0;
    // Goes from the last byte down, so the first byte is the lowest: 34 12 gives 0x12, then
    // 0x1234, which is 4660.
    for (size_t i = width; i-- > 0;) length = length << 8 | at_[i];
    at_ += width;
    // Compared against what remains, never by adding to the position: no wrap-around.
    if (length > remaining()) return false;
    // A view into the input, not a copy; ReadObject and ReadValue each copy it into a string of
    // their own.
    text = std::string_view(reinterpret_cast<const char*>(at_), length);
    at_ += length;
    return true;
  }

  const unsigned char* at_;
  const unsigned char* limit_;
};

}  // namespace

value_t read_document(const unsigned char* start, const unsigned char* end, size_t* consumed) {
  // Zeroed first so that every failure below reports 0. The count also tells a document that holds
  // null (3 bytes consumed) from an unreadable one, as both return null.
  if (consumed) *consumed = 0;
  if (!start || !end || start >= end || *start != tag_document_start) return value_t();
  try {
    // The last byte stays reserved for the document's end.
    Reader reader(start + 1, end - 1);
    value_t value;
    if (!reader.ReadValue(value, 0)) return value_t();
    const unsigned char* next = reader.position();
    if (next >= end || *next != tag_document_end) return value_t();
    if (consumed) *consumed = static_cast<size_t>(next + 1 - start);
    return value;
  } catch (...) {
    // An allocation that fails while the value is built ends here, and the partly built value is
    // dropped.
    return value_t();
  }
}

value_t parse_document(const void* data, size_t size) {
  if (!data) return value_t();
  const auto* start = static_cast<const unsigned char*>(data);
  return read_document(start, start + size, nullptr);
}

value_t load_document(const char* path) {
  if (!path) return value_t();
  const char* fullPath = path;
  if (platform::IsRelativeGamePath(path)) fullPath = BuildPath(PathKey::kData, path);
  if (!fullPath) return value_t();
  uint32_t size = 0;
  FileBlock data = ReadWholeFile(0, fullPath, &size);
  if (!data) return value_t();
  // The result holds copies of the strings, so it does not depend on the file block after the
  // return.
  return parse_document(data.get(), size);
}

}  // namespace orvane::j2b
