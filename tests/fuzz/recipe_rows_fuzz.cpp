// Fuzzes the rows made from recipe rows: any bytes as a recipe give, when they give one, item and
// icon rows whose texts end inside their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gamedata/fld.h"
#include "gamedata/recipe_conversions.h"

namespace {

template <size_t N>
void require_terminated(const char (&text)[N]) {
  if (std::memchr(text, 0, N) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::recipeinf_t recipe;
  if (size < sizeof recipe) return 0;
  std::memcpy(static_cast<void*>(&recipe), data, sizeof recipe);

  orvane::itemiconinf_t icon;
  orvane::convert_row(recipe, icon);
  require_terminated(icon.icon);
  try {
    orvane::iteminf_t item;
    orvane::convert_row(recipe, item);
    require_terminated(item.name);
    require_terminated(item.name2);
    require_terminated(item.description);
    if (item.kind != 900 || recipe.sort_number == 0) std::abort();
  } catch (const orvane::no_convert_exception&) {
    if (recipe.sort_number != 0) std::abort();
  }
  return 0;
}
