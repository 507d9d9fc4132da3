// Recipe rows turned into item and icon rows.
#include "gamedata/recipe_conversions.h"

#include <cstring>

#include "gamedata/fld.h"

namespace orvane {
namespace {

constexpr int16_t kRecipeBookKind = 900;
constexpr uint16_t kRecipeBookSubtype = 900;

// Texts are copied within their fields and always terminated: a recipe's text that fills its
// whole field is cut by one byte rather than read past it.
template <size_t To, size_t From>
void copy_text(char (&to)[To], const char (&from)[From]) {
  const size_t length = strnlen(from, std::min(From, To - 1));
  std::memcpy(to, from, length);
  std::memset(to + length, 0, To - length);
}

}  // namespace

void convert_row(const recipeinf_t& recipe, iteminf_t& item) {
  if (recipe.sort_number == 0) throw no_convert_exception{};
  item = iteminf_t{};
  item.id = recipe.id;
  item.sort_number = recipe.sort_number;
  item.flags = recipe.flags;
  copy_text(item.name, recipe.name);
  copy_text(item.name2, recipe.name2);
  item.kind = kRecipeBookKind;
  item.subtype = kRecipeBookSubtype;
  item.grade = recipe.grade;
  item.buy_price = recipe.buy_price;
  item.sell_price = recipe.sell_price;
  copy_text(item.description, recipe.description);
}

void convert_row(const recipeinf_t& recipe, itemiconinf_t& icon) {
  icon = itemiconinf_t{};
  icon.id = recipe.id;
  copy_text(icon.icon, recipe.icon);
}

}  // namespace orvane
