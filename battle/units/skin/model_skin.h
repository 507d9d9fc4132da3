// `orvane::battle::model_skin_t`: a unit shown as an animated .x model. The skin's frames start the
// model's animation sets with cross-fades, the body turns smoothly toward the unit's facing, models
// appended at frames of the body (weapons) follow it, parts swap their textures by variant, the
// unit's alpha fades the body and its appendages, and ribbon trails run between pairs of frames.
// The scene's model passes draw the models; the skin draws only its trails.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/skin/skin.h"
#include "media/graphic/graphic_records.h"

class CFieldMap;
class CModel;
class D3DObject;
class D3DTexture;
struct D3DObjFrame;
struct D3DObjMeshContainer;

namespace orvane::battle {

struct model_skin_cache_entry_t;

class model_skin_t final : public skin_t {
 public:
  // A model the skin shows: its body or an appended one.
  struct object_t {
    object_t() = default;
    virtual ~object_t();
    object_t(const object_t&) = delete;
    object_t& operator=(const object_t&) = delete;

    CModel* model() const;

    CFieldMap* map = nullptr;  // holds one count, and the model
  };

  // Which appended model a trail link belongs to; both empty for the body.
  struct owner_names_t {
    std::string file;
    std::string animation;
    bool operator==(const owner_names_t&) const = default;
  };

  // A model appended at a frame of the body (a weapon or a decoration).
  struct append_t : object_t {
    owner_names_t names;
    D3DObjFrame* attach_frame = nullptr;
    graphic::matrix_ptr local;  // the shared identity when none
  };

  // A slot of textures for one material of one mesh container.
  struct model_part_t {
    D3DObjMeshContainer* container = nullptr;
    int32_t material = -1;
    std::map<int32_t, std::shared_ptr<D3DTexture>> variants;  // 0: the model's own texture
    int32_t current = 0;
    bool applied = true;
  };

  struct trail_link_t {
    uint32_t id = 0;  // in the order the links were made
    owner_names_t owner;
    bool fades_fast = false;  // links of appended models
    uint32_t colour = 0;
    D3DObjFrame* first = nullptr;
    D3DObjFrame* second = nullptr;
  };

  // Position and colour (0x042).
  struct trail_vertex_t {
    float x, y, z;
    uint32_t colour;
  };

  struct trail_t {
    uint32_t link = 0;  // the link's id
    double emit_timer = 0.0;
    uint32_t triangles = 0;
    std::vector<trail_vertex_t> vertices;
  };

  // A trail asked for by name: the two frames its ribbon spans and its colour.
  struct trail_frames_t {
    std::string first;
    std::string second;
    uint32_t colour = 0;
  };

  // Takes the place of `previous` with the model "<skin name>.x"; throws std::runtime_error "model
  // was not able to be loaded. "<name>"" when it cannot be loaded.
  explicit model_skin_t(skin_t& previous);
  ~model_skin_t() override;

  D3DXVECTOR3 centre_point() const override;
  void sync_sprite() override {}
  void draw_pass(int32_t pass, const bool& fog_was_on) override;
  void set_facing(float radians, bool immediate) override;
  bool set_part(int32_t part, const std::string& file) override;
  bool set_part_texture(int32_t part, int32_t variant, const std::string& file) override;
  bool select_part_variant(int32_t part, int32_t variant) override;
  bool show_frame(const skin_frame_t& frame, double* time_left, bool blend) override;
  void advance_frame(double step, double real_step) override;

  // The skin's position, or its reference frame's point when it has one.
  D3DXVECTOR3 reference_position() const;

  // Weapons: loaded from "weapon\<file>.x" and hung at the frame; a model that cannot be loaded
  // throws as the skin's construction does.
  bool attach_weapon(D3DObjFrame* frame, const owner_names_t& names,
                     const graphic::matrix_ptr& local, const trail_frames_t& trail);
  // Puts the weapon in place of `old` at the body frame ending with `frame_name`; false when `old`
  // is not appended or no frame has the name.
  bool replace_weapon(const std::string& frame_name, const owner_names_t& names,
                      const graphic::matrix_ptr& local, const append_t* old,
                      const trail_frames_t& trail);
  bool remove_appended(const append_t* model);
  void remove_append_trails();
  void set_trails_enabled(bool on);
  // The centre of the appended models' trail-link frames; x NaN without appended models.
  D3DXVECTOR3 compute_bounds() const;
  void add_trail_link(const object_t& object, const trail_frames_t& frames);

  // The body frame whose name ends with `name`, compared without case.
  D3DObjFrame* find_body_frame(const std::string& name) const;

  // Empties the animation lengths of every model file (with the battle's data).
  static void clear_cache();

  field::system_t* field_system;
  object_t body;
  graphic::matrix_ptr world;
  D3DXVECTOR3 reference_point{0, 0, 0};
  std::vector<model_part_t> parts;
  D3DObjFrame* reference_frame = nullptr;
  std::string model_animation;
  float shown_angle;
  float turn_speed = 0.0f;
  int32_t applied_alpha = 255;
  bool trails_enabled = false;
  std::deque<trail_link_t> trail_links;
  std::vector<trail_t> trails;
  std::vector<std::unique_ptr<append_t>> appended;
  std::shared_ptr<model_skin_cache_entry_t> cache_entry;
  uint32_t next_link_id = 1;

 private:
  static void on_animation_event(D3DObject* object, const char* set_name, const void* data,
                                 void* context);
  void load_model(object_t& object, const std::string& path, const std::string& name);
  void load_part_variants();
  bool make_part(int32_t index, const std::string& file);
  bool load_part_variant(model_part_t& part, int32_t variant, const std::string& file);
  bool select_variant(model_part_t& part, int32_t variant);
  void turn(double dt);
  void place_body();
  void advance_appended(double step, double dt);
  void step_trails(double dt);
  void push_alpha();
  void add_trail(uint32_t link);
  const trail_link_t* find_link(uint32_t id) const;
  void remove_owner_trails(const owner_names_t& owner);
};

}  // namespace orvane::battle
