// The model of a field: the scene's placed field map, loaded from the field's ".x" file with its
// material extension file and drawn through the field passes.
#pragma once

#include <memory>
#include <string>

#include "scene/text/field_environment.h"

namespace orvane::field {

// The scene's field map, released with the last holder.
struct field_model_t;

// The model at the game path, or null when it does not load.
std::shared_ptr<field_model_t> load_field_model(const std::string& path,
                                                const SFieldEnv& environment);
// Draws the model through the field passes.
void draw_field_model(field_model_t& model, const SFieldEnv& environment);
// Advances the model's animation by dt seconds.
void advance_field_model(field_model_t& model, double dt);

}  // namespace orvane::field
