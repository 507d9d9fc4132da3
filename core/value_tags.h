// The tag bytes of the binary value document, shared by its writer and reader.
#pragma once

namespace orvane::j2b {

enum value_tag : unsigned char {
  tag_document_start = 1,
  tag_document_end = 2,
  tag_object_start = 3,
  tag_object_end = 4,
  tag_array_start = 5,
  tag_array_end = 6,
  tag_null = 7,
  tag_true = 8,
  tag_false = 9,
  tag_int32 = 10,
  tag_uint32 = 11,
  tag_float = 12,
  tag_double = 13,
  tag_string8 = 14,
  tag_string16 = 15,
  tag_string32 = 16,
};

}  // namespace orvane::j2b
