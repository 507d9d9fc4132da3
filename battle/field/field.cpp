// A field's construction: its map row, environment, side document, walk mesh, grid and entry grid,
// in that order; every failure becomes one "field system construction failure." error.
#include "battle/field/field.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "battle/errors.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "gamedata/field_voice_tables.h"
#include "platform/text/cp932.h"

namespace orvane::field {

// The suffix brings its own separator: folder "a", name "b" and suffix "_env.txt" give
// "map\a\b_env.txt". When BuildPath returns null, that relative path is returned as it is.
std::string field_t::map_file_path(const std::string& folder, const std::string& name,
                                   const char* suffix) {
  const std::string inner = "map\\" + folder + "\\" + name + suffix;
  const char* path = BuildPath(PathKey::kMesh, inner.c_str());
  return path != nullptr ? path : inner;
}

// The entry grid receives a grid_ without geometry; set_grid_geometry later fills that same
// object, so grid_ must not be replaced by a new one. name_ is the lower-cased key for the map row
// and side document, while construct looks up the environment and walk mesh under the name as
// given.
field_t::field_t(system_t* owner, system::debug_draw_registry_t* registry, int32_t number,
                 const std::string& name, draw_callback_t draw_callback, bool load_now)
    : name_(LowerCp932(name)),
      number_(number),
      owner_(owner),
      enter_(std::make_shared<enter_t>(grid_, registry)),
      draw_callback_(std::move(draw_callback)) {
  // draw hands this matrix to the application even when there is no device to read it from, so it
  // needs a value from the start.
  D3DXMatrixIdentity(&saved_world_);
  try {
    construct(name);
  } catch (const std::exception& error) {
    throw make_domain_error("field system construction failure. %s \"%s\"", error.what(),
                            name.c_str());
  } catch (...) {
    throw make_domain_error("field system construction failure. %s", name.c_str());
  }
  // Outside the try and with its result unused: when load_model returns false the field still
  // stands, without a model.
  if (load_now) load_model(nullptr);
}

field_t::~field_t() = default;

std::string field_t::row_folder() const {
  if (map_row_ == nullptr) return {};
  // The bound keeps the read inside the array when the folder fills it with no terminating zero.
  return std::string(map_row_->file, strnlen(map_row_->file, sizeof map_row_->file));
}

void field_t::construct(const std::string& given_name) {
  if (given_name.empty()) throw std::invalid_argument("name is empty.");
  map_row_ = find_mapinf(name_);
  const std::string folder = row_folder().empty() ? given_name : row_folder();
  read_environment(folder, given_name);
  // Must come before the walk mesh, whose loader takes the side document and whose fallback reads
  // "range" from it.
  read_side_document();
  read_walk_mesh(folder, given_name);
  set_grid_geometry();
  enter_->build(walk_mesh_ ? &*walk_mesh_ : nullptr, side_document_);
}

void field_t::read_environment(const std::string& folder, const std::string& given_name) {
  const std::string path = map_file_path(folder, given_name, "_env.txt");
  if (!LoadFieldEnvironment(path.c_str(), &base_environment)) {
    base_environment = SFieldEnv();
    LogPrintf("warning: field information loading failure \"%s\"", path.c_str());
  }
  // Copied before the offset is cleared, so that the current environment keeps the file's camera
  // offset.
  environment = base_environment;
  base_environment.cameraOffset = D3DXVECTOR3(0, 0, 0);
}

void field_t::read_side_document() {
  const std::string name = "btlMap_" + name_;
  const char* path = BuildPath(PathKey::kData, name.c_str());
  if (path == nullptr || !FileExists(nullptr, path, nullptr)) return;
  const std::string found = path;
  side_document_ = j2b::load_document(found.c_str());
  if (side_document_.is_null())
    LogPrintf("warning: field side document loading failure \"%s\"", found.c_str());
}

// The box comes from the mesh, else from "range", else stays at -250 to 250, which makes 202 by
// 202 cells: 200 of 2.5 units and 2 for the border. Only load_error leads to the fallbacks; other
// exceptions end the construction.
void field_t::read_walk_mesh(const std::string& folder, const std::string& given_name) {
  const std::string path = map_file_path(folder, given_name, "way.x");
  try {
    walk_mesh_.emplace().load(path.c_str(), side_document_,
                              [this](const D3DXVECTOR3& box_min, const D3DXVECTOR3& box_max) {
                                admit_grid(box_min, box_max);
                              });
    box_min_ = walk_mesh_->box_min;
    box_max_ = walk_mesh_->box_max;
    return;
  } catch (const load_error&) {
    // emplace has already made a mesh; without the reset, construct would pass the unloaded one to
    // the entry grid.
    walk_mesh_.reset();
  }
  if (const j2b::array_t* range = side_document_.find_array("range")) {
    const auto entry = [range](size_t i) {
      const double* number = range->at(i).get_number();
      if (number == nullptr) throw std::domain_error("range entry is not a number.");
      return static_cast<float>(*number);
    };
    // The order is min x, min z, max x, max z: -100, -50, 100, 50 makes 82 by 42 cells.
    box_min_.x = entry(0);
    box_min_.z = entry(1);
    box_max_.x = entry(2);
    box_max_.z = entry(3);
    return;
  }
  LogPrintf("warning: no way file. %s", path.c_str());
  LogPrintf("warning: no detail range. ");
}

}  // namespace orvane::field
