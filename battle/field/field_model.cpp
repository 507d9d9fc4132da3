// Until the scene places field maps, no field model loads, so there is none to draw.
#include "battle/field/field_model.h"

namespace orvane::field {

std::shared_ptr<field_model_t> load_field_model(const std::string&, const SFieldEnv&) {
  return nullptr;
}

void draw_field_model(field_model_t&, const SFieldEnv&) {}

}  // namespace orvane::field
