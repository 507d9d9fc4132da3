// `orvane::field::field_t`: one three-dimensional map of a game mode: its environment, side
// document, walk mesh, grid of 2.5-unit cells with its entry grid, and its model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/field/collision.h"
#include "battle/field/enter.h"
#include "battle/field/field_model.h"
#include "battle/field/grid_limits.h"
#include "battle/field/point.h"
#include "core/value.h"
#include "gamedata/field_voice_records.h"
#include "modes/debug_draw_registry.h"
#include "modes/field_records.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/text/field_environment.h"
#include "scene/text/material_extend.h"

namespace orvane::field {

class system_t;

class field_t : public std::enable_shared_from_this<field_t> {
 public:
  // Called by the field's draw between the groups of each blend kind; the field mode gives it.
  using draw_callback_t = std::function<bool(const field_t&, EMDLBLEND, uint32_t)>;

  // A grid wider or deeper than this is refused: no field is that large.
  static constexpr int32_t max_grid_cells = kMostGridCells;

  // Builds the field from its name; with load_now, loads its model too. Throws std::domain_error
  // "field system construction failure. ..." when the field cannot be built.
  field_t(system_t* owner, system::debug_draw_registry_t* registry, int32_t number,
          const std::string& name, draw_callback_t draw_callback, bool load_now);
  virtual ~field_t();
  field_t(const field_t&) = delete;
  field_t& operator=(const field_t&) = delete;

  // Loads the model unless it is loaded; a previous field on the same model file lets its model go
  // first. False only when the model file fails to load.
  virtual bool load_model(field_t* previous);
  virtual void unload_model();
  void draw();

  // The cell under a world point; it may lie outside the grid.
  point_t to_cell(const D3DXVECTOR3& point) const;

  const std::string& name() const { return name_; }
  int32_t number() const { return number_; }
  system_t* owner() const { return owner_; }
  const std::optional<collision_t>& walk_mesh() const { return walk_mesh_; }
  const std::shared_ptr<enter_t>& entry_grid() const { return enter_; }
  bool loaded() const { return loaded_; }
  int32_t load_count() const { return load_count_; }
  const mapinf_t* map_row() const { return map_row_; }
  const j2b::value_t& side_document() const { return side_document_; }
  // Width, depth, cell size and origin, shared with the developer display.
  std::shared_ptr<const field_grid> grid() const { return grid_; }
  const std::string& model_path() const { return model_path_; }
  const std::shared_ptr<field_model_t>& model() const { return model_; }

  bool shown = true;
  SFieldEnv environment;       // the current environment
  SFieldEnv base_environment;  // as its file gives it, camera offset 0

 private:
  void construct(const std::string& given_name);
  // "map\<folder>\<name><suffix>" under the mesh folder.
  static std::string map_file_path(const std::string& folder, const std::string& name,
                                   const char* suffix);
  // The map row's folder; empty without a row or when the name serves.
  std::string row_folder() const;
  void read_environment(const std::string& folder, const std::string& given_name);
  void read_side_document();
  void read_walk_mesh(const std::string& folder, const std::string& given_name);
  // Throws when the owner does not admit the grid of a usable box.
  void admit_grid(const D3DXVECTOR3& box_min, const D3DXVECTOR3& box_max) const;
  void set_grid_geometry();
  void draw_without_model() const;

  std::string name_;
  int32_t number_;
  system_t* owner_;
  std::optional<collision_t> walk_mesh_;
  // Before the entry grid, which reads it.
  std::shared_ptr<field_grid> grid_ = std::make_shared<field_grid>();
  std::shared_ptr<enter_t> enter_;
  bool loaded_ = false;
  int32_t load_count_ = 0;
  const mapinf_t* map_row_ = nullptr;
  j2b::value_t side_document_;
  D3DXVECTOR3 box_min_{-250, 0, -250};
  D3DXVECTOR3 box_max_{250, 0, 250};
  std::shared_ptr<field_model_t> model_;
  std::string model_path_;
  D3DXMATRIX saved_world_;
  draw_callback_t draw_callback_;
};

}  // namespace orvane::field
