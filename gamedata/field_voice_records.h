// The rows of the map, bound and voice tables as the memory images their files hold.
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedata/multibyte_order.h"
#include "gamedata/record_layout.h"

namespace orvane {

#pragma pack(push, 4)

namespace field {

struct mapinf_t {
  char name[32];  // the key
  char file[32];  // the map's files; empty: the name serves
  int32_t value64;
  int32_t value68;

  // By name, Shift-JIS characters taken whole.
  struct _less_name {
    bool operator()(const mapinf_t& a, const mapinf_t& b) const {
      return multibyte_compare(field_text(a.name), field_text(b.name)) < 0;
    }
    bool operator()(const mapinf_t& a, std::string_view b) const {
      return multibyte_compare(field_text(a.name), b) < 0;
    }
    bool operator()(std::string_view a, const mapinf_t& b) const {
      return multibyte_compare(a, field_text(b.name)) < 0;
    }
  };
};

// One line of a bound shape's definition.
struct boundinf_t {
  static constexpr int32_t kPatternLine = -2;
  static constexpr int32_t kSecondLayer = -1;

  int32_t id;        // a shape id, kPatternLine or kSecondLayer
  int32_t alias;     // for a shape id: 0 starts the shape, else the id names the shape given here
  char pattern[40];  // " " or "_" an empty cell, anything else a filled one
};

}  // namespace field

namespace sound {

struct voiceinf_t {
  uint32_t low;   // the 64-bit id's low half
  uint32_t high;  // and its high half
  float chance;
  char file[128];

  static constexpr uint64_t id_of(uint32_t low, uint32_t high) {
    return uint64_t{high} << 32 | low;
  }
  // By the 64-bit id.
  struct _less_id {
    bool operator()(const voiceinf_t& a, const voiceinf_t& b) const { return id(a) < id(b); }
    bool operator()(const voiceinf_t& a, uint64_t b) const { return id(a) < b; }
    bool operator()(uint64_t a, const voiceinf_t& b) const { return a < id(b); }

   private:
    static uint64_t id(const voiceinf_t& row) { return id_of(row.low, row.high); }
  };
};

}  // namespace sound

#pragma pack(pop)

inline constexpr field_layout_t kMapLayout[] = {
    ORVANE_FIELD(field::mapinf_t, name),
    ORVANE_FIELD(field::mapinf_t, file),
    ORVANE_FIELD(field::mapinf_t, value64),
    ORVANE_FIELD(field::mapinf_t, value68),
};
static_assert(sizeof(field::mapinf_t) == 72 && is_tight_layout(kMapLayout, 72));

inline constexpr field_layout_t kBoundLayout[] = {
    ORVANE_FIELD(field::boundinf_t, id),
    ORVANE_FIELD(field::boundinf_t, alias),
    ORVANE_FIELD(field::boundinf_t, pattern),
};
static_assert(sizeof(field::boundinf_t) == 48 && is_tight_layout(kBoundLayout, 48));

inline constexpr field_layout_t kVoiceLayout[] = {
    ORVANE_FIELD(sound::voiceinf_t, low),
    ORVANE_FIELD(sound::voiceinf_t, high),
    ORVANE_FIELD(sound::voiceinf_t, chance),
    ORVANE_FIELD(sound::voiceinf_t, file),
};
static_assert(sizeof(sound::voiceinf_t) == 140 && is_tight_layout(kVoiceLayout, 140));

// The numbers of each row held to what the game can use, as its table is read (row_holds.cpp).
namespace field {
void hold_row(mapinf_t& row, const char* file);
void hold_row(boundinf_t& row, const char* file);
}  // namespace field
namespace sound {
void hold_row(voiceinf_t& row, const char* file);
}  // namespace sound

}  // namespace orvane
