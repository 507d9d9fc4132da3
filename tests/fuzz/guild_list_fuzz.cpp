// Fuzzes the guild-list reader: the first byte chooses one of the eight lists and whether it
// already holds a row, the rest is the file. A file of whole records becomes exactly those rows,
// byte for byte once each is held as the list's rows are; any other file is refused and leaves the
// rows as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "core/log.h"
#include "gamedata/guild_tables.h"

namespace {

template <typename Record>
void check_list(bool held, const uint8_t* file, uint32_t size) {
  orvane::guild_list_t<Record> list{"fuzz", {}};
  if (held) list.rows.resize(1);
  const std::vector<Record> before = list.rows;
  const bool whole = size % sizeof(Record) == 0;
  if (orvane::take_guild_file(list, file, size) != whole) std::abort();
  if (!whole) {
    if (list.rows.size() != before.size() ||
        (!before.empty() &&
         std::memcmp(list.rows.data(), before.data(), before.size() * sizeof(Record)) != 0)) {
      std::abort();
    }
    return;
  }
  if (list.rows.size() != size / sizeof(Record)) std::abort();
  for (size_t i = 0; i < list.rows.size(); ++i) {
    Record expected;
    std::memcpy(static_cast<void*>(&expected), file + i * sizeof(Record), sizeof(Record));
    if constexpr (orvane::row_with_hold<Record>) orvane::hold_row(expected, list.file);
    if (std::memcmp(&list.rows[i], &expected, sizeof(Record)) != 0) std::abort();
  }
}

using lists = std::tuple<orvane::gldobjectinf_t, orvane::gldmapinf_t, orvane::gldareachangeinf_t,
                         orvane::fixtureinf_t, orvane::gldeffectinf_t, orvane::alchemyinf_t,
                         orvane::gldharvestinf_t, orvane::iteminf_t>;

template <size_t... I>
void check_chosen(size_t choice, bool held, const uint8_t* file, uint32_t size,
                  std::index_sequence<I...>) {
  ((choice == I ? check_list<std::tuple_element_t<I, lists>>(held, file, size) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (size < 1 || size - 1 > UINT32_MAX) return 0;
  const size_t choice = data[0] % std::tuple_size_v<lists>;
  const bool held = (data[0] & 0x80) != 0;
  check_chosen(choice, held, data + 1, static_cast<uint32_t>(size - 1),
               std::make_index_sequence<std::tuple_size_v<lists>>());
  return 0;
}
