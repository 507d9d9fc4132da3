// `orvane::battle::sprite_skin_t`: a unit shown as a sprite standing in the field. Only the skin
// advances and draws its sprite: the frames of the race's animations become sprite animations in
// the direction the unit faces as the camera sees it, drawn layer by layer in the field's passes,
// with fading copies left behind a unit that dashes.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "battle/units/skin/skin.h"
#include "battle/units/skin/sprite_direction.h"
#include "battle/units/skin/sprite_skin_cache.h"

class ISprite;

namespace orvane::battle {

class sprite_skin_t final : public skin_t {
 public:
  // A fading copy of the sprite.
  struct afterimage_t {
    std::unique_ptr<ISprite> sprite;
    double age = 0.0;
    double life = 0.0;
    double start_alpha = 0.0;  // 0..1
  };

  // Takes the place of `previous` (its owner, row, position, facing and draw list) with the sprite
  // "unit\<skin name>" playing "STAND"; throws std::runtime_error "sprite was not able to be
  // loaded. "<name>"" when the sprite does not load (or its name is not a plain relative one).
  explicit sprite_skin_t(skin_t& previous);
  ~sprite_skin_t() override;

  D3DXVECTOR3 centre_point() const override;
  void sync_sprite() override;
  // Passes 3, 4 and 5 draw the sprite's layers 2, 3 and 4; pass 6 its layers 0 and 1.
  void draw_pass(int32_t pass, const bool& fog_was_on) override;
  bool hit_test(const float* point) override;
  void on_frame_changed(const std::string& name) override;
  bool show_frame(const skin_frame_t& frame, double* time_left, bool blend) override;
  void advance_frame(double step, double real_step) override;

  // Copies of the sprite from `from` to the skin's position raised by `height`, one per 2.5 units.
  void spawn_afterimages(const D3DXVECTOR3& from, float height);

  // Empties the sprite skins' cache (with the battle's data).
  static void clear_cache();

  field::system_t* field_system;
  sprite_direction_t direction;
  float last_view_yaw;
  float last_facing;
  std::unique_ptr<ISprite> sprite;
  std::unique_ptr<std::list<afterimage_t>> afterimages;
  std::shared_ptr<sprite_skin_cache_entry_t> cache_entry;

 private:
  sprite_direction_t direction_for(const std::string& frame_name);
  double animation_length(const std::string& name);
  void fade_afterimages(double step);
  void draw_layers(ISprite& shown, int32_t pass);
  static bool on_frame_end(ISprite* sprite, double step_time, void* context);
};

}  // namespace orvane::battle
