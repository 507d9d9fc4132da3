// A field's model: a field map of the scene loaded with the model's material extension file, and
// drawn through the field passes.
#include "battle/field/field_model.h"

#include "scene/field/draw_field_map.h"
#include "scene/field/field_map.h"
#include "scene/field/model.h"

namespace orvane::field {

struct field_model_t {
  explicit field_model_t(CFieldMap* loaded) : map(loaded) {}
  ~field_model_t() { map->Release(); }
  field_model_t(const field_model_t&) = delete;
  field_model_t& operator=(const field_model_t&) = delete;

  CFieldMap* map;
};

std::shared_ptr<field_model_t> load_field_model(const std::string& path,
                                                const SFieldEnv& environment) {
  auto model = std::make_shared<field_model_t>(new CFieldMap);
  const std::unique_ptr<CXFileExtend> extension = LoadModelExtension(path.c_str());
  if (CFieldMap::Load(model->map, path.c_str(), extension.get(), &environment, false) == nullptr)
    return nullptr;
  return model;
}

void draw_field_model(field_model_t& model, const SFieldEnv& environment) {
  DrawFieldMap(&environment, nullptr, model.map);
}

void advance_field_model(field_model_t& model, double dt) { UpdateSceneModels(model.map, dt); }

}  // namespace orvane::field
