// Interim bodies of the game database's services: every table is empty and there is no player, so
// nothing is found and nothing is in stock.
#include "services/game_database.h"

#include <cstring>
#include <functional>
#include <tuple>

using orvane::item_t;

namespace {

game_database_services GameDatabaseMakeInterim() {
  // The braces null every pointer first, so a service left unassigned below is null and must not
  // be called.
  game_database_services t{};
  t.btl_images = [] { return std::span<const orvane::imageinf_t>(); };
  // The id is kept while the record pointers stay null, so such items still sort by id in
  // operator<.
  t.resolve_item = [](uint32_t itemId) { return item_t{.id = itemId}; };
  t.item_name = [](const item_t&) { return std::string(); };
  t.item_description_lines = [](const item_t&) { return std::vector<std::string>(); };
  t.find_itemiconinf_exact = [](const item_t&) -> const orvane::itemiconinf_t* { return nullptr; };
  t.best_itemiconinf = [](uint32_t) -> const orvane::itemiconinf_t* { return nullptr; };
  t.item_icon_name = [](const item_t&) { return std::string(); };
  t.item_small_icon_name = [](const item_t&) { return std::string(); };
  t.get_btl_text = [](int32_t, bool* found) {
    if (found != nullptr) *found = false;
    return std::string();
  };
  t.current_user = []() -> orvane::usual::user_t* { return nullptr; };
  t.sum_stock = [](orvane::usual::user_t*, const item_t&, int32_t, bool, bool) {
    return ITEMSTOCK{};
  };
  t.clear_users = [] {};
  return t;
}

}  // namespace

game_database_services& GameDatabaseServices() {
  static game_database_services table = GameDatabaseMakeInterim();
  return table;
}

// The found flag decides, not the text: an entry that exists but is empty is returned empty. A
// null fallback becomes an empty text, since a string cannot be built from null.
std::string btl_text(int32_t number, const char* fallback) {
  bool found = false;
  std::string text = GameDatabaseServices().get_btl_text(number, &found);
  if (found) return text;
  return fallback != nullptr ? fallback : "";
}

namespace orvane {

namespace {

int32_t sort_number(const iteminf_t* record) {
  int32_t number = 0;
  // iteminf_t is only declared here, so the field is copied from bytes 4 to 7 of the record; its
  // layout must keep the sort number there.
  std::memcpy(&number, reinterpret_cast<const char*>(record) + 4, sizeof number);
  return number;
}

// Number, style and plus level as the packed id holds them, each signed.
std::tuple<int16_t, int8_t, int8_t> id_parts(uint32_t id) {
  return {static_cast<int16_t>(id & 0xFFFF), static_cast<int8_t>(id >> 16),
          static_cast<int8_t>(id >> 24)};
}

}  // namespace

bool operator<(const item_t& a, const item_t& b) {
  if (a.info != nullptr && b.info != nullptr) {
    const int32_t na = sort_number(a.info), nb = sort_number(b.info);
    if (na != nb) return na < nb;
  }
  // The parts compare as signed values: id 0xFF010005 splits into 5, 1, -1 and sorts before
  // 0x00010005, which gives 5, 1, 0.
  if (a.id != b.id) return id_parts(a.id) < id_parts(b.id);
  // std::less orders unrelated pointers consistently, which a plain < does not promise.
  return std::less<const iteminf_t*>()(a.info, b.info);
}

}  // namespace orvane
