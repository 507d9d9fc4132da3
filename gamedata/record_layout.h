// The description of a record's memory image, field by field (name, offset, type, size), taken
// from the packed record structure itself; compile-time checks use it to prove that a layout has
// the offsets and size of its file format, and the table compiler writes records through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "gamedata/item_id.h"

namespace orvane {

#pragma pack(push, 4)
// An item and how many of it: materials, rewards.
struct item_count_t {
  item_id item;
  int32_t count;

  // No item, or a count not above 0.
  constexpr bool empty() const { return item.is_none() || count <= 0; }
};
#pragma pack(pop)
static_assert(sizeof(item_count_t) == 8);

// How the bytes of a field are read; an array field repeats its element type.
// `item_count` is an item id followed by a signed 32-bit count.
enum class field_type : uint8_t {
  i8,
  u8,
  i16,
  u16,
  i32,
  u32,
  i64,
  u64,
  f32,
  f64,
  text,
  item,
  item_count
};

struct field_layout_t {
  const char* name;
  uint32_t offset;
  field_type type;
  uint32_t size;  // the whole field, all elements of an array
};

namespace layout_detail {

template <typename T>
constexpr field_type element_type() {
  using E = std::remove_all_extents_t<T>;
  if constexpr (std::is_same_v<E, item_id>)
    return field_type::item;
  else if constexpr (std::is_same_v<E, item_count_t>)
    return field_type::item_count;
  else if constexpr (std::is_same_v<E, char>)
    return field_type::text;
  else if constexpr (std::is_same_v<E, float>)
    return field_type::f32;
  else if constexpr (std::is_same_v<E, double>)
    return field_type::f64;
  else if constexpr (std::is_same_v<E, int8_t>)
    return field_type::i8;
  else if constexpr (std::is_same_v<E, uint8_t>)
    return field_type::u8;
  else if constexpr (std::is_same_v<E, int16_t>)
    return field_type::i16;
  else if constexpr (std::is_same_v<E, uint16_t>)
    return field_type::u16;
  else if constexpr (std::is_same_v<E, int32_t>)
    return field_type::i32;
  else if constexpr (std::is_same_v<E, uint32_t>)
    return field_type::u32;
  else if constexpr (std::is_same_v<E, int64_t>)
    return field_type::i64;
  else {
    static_assert(std::is_same_v<E, uint64_t>, "a record field of a type files cannot hold");
    return field_type::u64;
  }
}

}  // namespace layout_detail

// One entry of a record's layout, read off the record structure.
#define ORVANE_FIELD(Record, member)                                         \
  ::orvane::field_layout_t {                                                 \
#member, static_cast < uint32_t>(offsetof(Record, member)),              \
        ::orvane::layout_detail::element_type < decltype(Record::member)>(), \
        static_cast < uint32_t>(sizeof(Record::member))                      \
  }

// True when the fields follow each other with no gap or overlap and fill exactly `size` bytes: the
// record structure is then the memory image its files hold.
constexpr bool is_tight_layout(std::span<const field_layout_t> fields, size_t size) {
  size_t next = 0;
  for (const field_layout_t& field : fields) {
    if (field.offset != next) return false;
    next += field.size;
  }
  return next == size;
}

}  // namespace orvane
