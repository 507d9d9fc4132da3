// Making skins: every failure of a skin's construction becomes the unit's failure, naming its race.
#include "battle/units/skin/make_skin.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/skin/null_skin.h"
#include "battle/units/skin/sprite_skin.h"

namespace orvane::battle {

namespace {

// Runs `make`; any exception becomes "skin <message> race:<race key>".
template <typename Make>
std::shared_ptr<skin_t> made_for_row(const unitinf_t* row, Make make) {
  try {
    return make();
  } catch (const std::exception& error) {
    // Race 0 stands in when there is no row to name.
    const int32_t race = row != nullptr ? static_cast<int32_t>(row->race) : 0;
    char tail[32];
    std::snprintf(tail, sizeof tail, " race:%d", race);
    // The message is copied into a new string before the caught exception goes away: "no mesh" for
    // race 12 becomes "skin no mesh race:12".
    throw std::runtime_error("skin " + std::string(error.what()) + tail);
  }
}

}  // namespace

std::shared_ptr<skin_t> make_null_skin(field::system_t* owner, const unitinf_t* row) {
  return made_for_row(row, [&] {
    return std::make_shared<null_skin_t>(owner, row, D3DXVECTOR3{0, 0, 0}, 0.0f);
  });
}

void make_skin(unit_t& unit) {
  constexpr int32_t kSprite = 0, kModel = 1;
  const unitinf_t* row = unit.info;
  if (row == nullptr) return;
  // Both kinds of skin are built from an existing one, so a unit without a skin first gets a null
  // skin.
  if (!unit.body.skin) unit.body.skin = make_null_skin(unit.system, row);
  switch (row->skin_type) {
    case kSprite: {
      skin_t& previous = *unit.body.skin;
      // The old skin is released only after the new one is complete. If construction throws, the
      // unit keeps the old skin and its sprite_skin flag.
      unit.body.skin = made_for_row(row, [&] { return std::make_shared<sprite_skin_t>(previous); });
      unit.body.sprite_skin = true;
      return;
    }
    case kModel: {
      skin_t& previous = *unit.body.skin;
      unit.body.skin = made_for_row(row, [&] { return std::make_shared<model_skin_t>(previous); });
      unit.body.sprite_skin = false;
      return;
    }
    // Thrown outside made_for_row, so this message carries no race.
    default: throw std::runtime_error("unknown skin_type.");
  }
}

// Gives null for an empty pointer or another kind of skin, so callers must test the result.
std::shared_ptr<model_skin_t> skin_cast_to_model(const std::shared_ptr<skin_t>& skin) {
  return std::dynamic_pointer_cast<model_skin_t>(skin);
}

}  // namespace orvane::battle
