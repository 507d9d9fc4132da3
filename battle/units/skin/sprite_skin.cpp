// The sprite skin: loading and keeping its sprite, picking direction variants, showing and
// stepping frames, drawing by layer, hit tests and afterimages.
#include "battle/units/skin/sprite_skin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "battle/field/draw_list.h"
#include "battle/field/field_system.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/utilities.h"
#include "scenario/sprite_draw.h"
#include "scenario/sprite_instance.h"
#include "scenario/sprite_player.h"

namespace orvane::battle {

namespace {

// Bits the sprite engine keeps for a skin's sprite.
constexpr uint32_t kSkinSpriteBits = 0x40 | 0x200 | 0x400;
// Cleared so that nothing carries over from the last frame: a mirrored direction sets its bit
// again, and looping is left to advance_to_next_frame, which needs the sprite animation to end.
constexpr uint32_t kClearedOnShow = kSpriteAutoDraw | kSpriteMirrorX | kSpriteMirrorY | kSpriteLoop;
constexpr float kAfterimageSpacing = 2.5f;
// Far more copies than any dash leaves; a distance beyond reason makes no more than this.
constexpr int32_t kMostAfterimages = 256;

[[noreturn]] void sprite_not_loaded(const std::string& name) {
  throw std::runtime_error("sprite was not able to be loaded. \"" + name + "\"");
}

// Never returns null: a refused name and a sprite that cannot be made both throw, so the
// constructor uses the result unchecked.
std::unique_ptr<ISprite> load_unit_sprite(const std::string& name) {
  if (!IsRelativeDataName(name)) {
    LogPrintf("error: sprite name refused. \"%s\"", name.c_str());
    sprite_not_loaded(name);
  }
  std::unique_ptr<ISprite> sprite(CreateSprite(("unit\\" + name).c_str()));
  if (!sprite) sprite_not_loaded(name);
  return sprite;
}

void set_alpha_byte(ISprite& sprite, int32_t alpha) {
  sprite.colour = (sprite.colour & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

// Rounds to the nearest byte, 0.5 giving 128, and holds it to 0..255; NaN fails the comparison and
// gives 0.
int32_t alpha_byte(double alpha) {
  if (!(alpha > 0.0)) return 0;
  return static_cast<int32_t>(std::min(std::floor(alpha * 255.0 + 0.5), 255.0));
}

void set_scale(ISprite& sprite, float scale) { sprite.scaleX = sprite.scaleY = scale; }

// Draws one layer of the sprite with its auto-draw bit set for the call.
void draw_layer(ISprite& sprite, int32_t layer) {
  // The whole flag word is put back after the draw, so the bit stays off between calls, as the
  // constructor and show_frame leave it.
  const uint32_t flags = sprite.flags;
  sprite.flags |= kSpriteAutoDraw;
  DrawSprite3D(&sprite, layer);
  sprite.flags = flags;
}

}  // namespace

// Takes over the previous skin's owner, row, placement and draw list. last_view_yaw and
// last_facing start at FLT_MAX, which no real angle equals, so the first sync_sprite picks a
// direction.
sprite_skin_t::sprite_skin_t(skin_t& previous)
    : skin_t(previous.owner, previous.row, previous.position, previous.facing),
      field_system(previous.owner),
      last_view_yaw(FLT_MAX),
      last_facing(FLT_MAX) {
  const std::string name = skin_name();
  cache_entry = sprite_skin_cache_entry(name);
  if (previous.list != nullptr && list == nullptr) previous.list->add(this);
  sprite = load_unit_sprite(name);
  sprite->detached = 1;
  sprite->flags = (sprite->flags & ~(kSpriteAutoDraw | kSpritePlaying)) | kSkinSpriteBits;
  set_scale(*sprite, scale_factor * base_scale);
  sprite->animationName.clear();
  sprite->codeStart = sprite->codeCursor = sprite->frameCursor = kSpriteNoCode;
  sprite->timePlayed = 0.0;
  // Started here rather than in the base constructor, from which this class's show_frame could not
  // be reached yet. It needs cache_entry and sprite, both set above.
  play_animation("STAND", true);
  // play_animation leaves motion_id at -1; 0 is the index of "STAND".
  motion_id = 0;
}

sprite_skin_t::~sprite_skin_t() = default;

D3DXVECTOR3 sprite_skin_t::centre_point() const {
  const float height = row != nullptr ? row->height : 0.0f;
  if (!sprite) return skin_t::centre_point();
  // This is the place sync_sprite last wrote, so a move of the unit shows here only after the next
  // sync.
  return {sprite->worldX, sprite->worldY + height / 2, sprite->worldZ};
}

// The sprite is searched only for a frame name whose mode is still unknown; the mode found is kept
// in the cache entry, with "_4" tried before "_3".
sprite_direction_t sprite_skin_t::direction_for(const std::string& frame_name) {
  sprite_direction_mode& mode = cache_entry->modes[frame_name];
  if (mode == direction_unknown) {
    if (HasAnimation(sprite.get(), (frame_name + "_4").c_str()))
      mode = direction_eight;
    else if (HasAnimation(sprite.get(), (frame_name + "_3").c_str()))
      mode = direction_four;
    else
      mode = direction_single;
  }
  const float view_yaw = field_system != nullptr ? field_system->camera_yaw : 0.0f;
  // With eight directions, facing 0 and yaw 0 fall in sector 2, which makes index 2 mirrored: the
  // frame "WALK" then plays "WALK_2" flipped.
  return pick_sprite_direction(mode, facing, view_yaw);
}

void sprite_skin_t::sync_sprite() {
  const float view_yaw = field_system != nullptr ? field_system->camera_yaw : 0.0f;
  if (facing != last_facing || view_yaw != last_view_yaw) {
    last_facing = facing;
    last_view_yaw = view_yaw;
    const bool past_end =
        current_animation == nullptr || frame_index >= current_animation->frames.size();
    const sprite_direction_t picked =
        direction_for(past_end ? std::string() : current_animation->frames[frame_index].name);
    // An unchanged pick leaves the sprite running, so turns within one sector do not restart the
    // frame.
    if (picked != direction) {
      direction = picked;
      // The new variant goes on at the time the old one had reached.
      advance_to_next_frame(false, sprite->timePlayed);
    }
  }
  sprite->worldX = position.x;
  sprite->worldY = position.y;
  sprite->worldZ = position.z;
  set_scale(*sprite, scale_factor * base_scale);
  set_alpha_byte(*sprite, alpha);
}

// Passes 3, 4 and 5 draw layers 2, 3 and 4, pass 6 draws layers 0 and 1 in that order, and other
// passes draw nothing.
void sprite_skin_t::draw_layers(ISprite& shown, int32_t pass) {
  if (pass >= 3 && pass <= 5) {
    draw_layer(shown, pass - 1);
  } else if (pass == 6) {
    draw_layer(shown, 0);
    draw_layer(shown, 1);
  }
}

void sprite_skin_t::draw_pass(int32_t pass, const bool&) {
  if (afterimages) {
    for (afterimage_t& image : *afterimages) draw_layers(*image.sprite, pass);
  }
  draw_layers(*sprite, pass);
}

bool sprite_skin_t::hit_test(const float* point) {
  if (!shown || !sprite) return false;
  std::vector<SpriteScreenRect> rects;
  float depth = 0.0f;
  for (int32_t layer = 0; layer <= 3 && rects.empty(); ++layer)
    depth = GetSpriteScreenRects(sprite.get(), layer, &rects);
  if (!(depth > 0.0f && depth <= 1.0f)) return false;
  const float x = point[0], y = point[1];
  // Left and top edges count as inside, right and bottom as outside, so a point on the border of
  // two touching rectangles belongs to one of them.
  return std::any_of(rects.begin(), rects.end(), [&](const SpriteScreenRect& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

void sprite_skin_t::on_frame_changed(const std::string& name) { direction = direction_for(name); }

double sprite_skin_t::animation_length(const std::string& name) {
  const auto found = cache_entry->lengths.find(name);
  if (found != cache_entry->lengths.end()) return found->second;
  const double length = std::max(GetAnimationLength(sprite.get(), name.c_str()), DBL_MIN);
  cache_entry->lengths.emplace(name, length);
  return length;
}

bool sprite_skin_t::show_frame(const skin_frame_t& frame, double* time_left, bool) {
  // Taken off while the frame is set up: an advance that reaches the end below could otherwise
  // call on_frame_end and start the next frame from inside this one.
  sprite->endCallback = {};
  const std::string name =
      direction.index < 0 ? frame.name : frame.name + "_" + std::to_string(direction.index);
  uint32_t flags = (sprite->flags & ~kClearedOnShow) | kSpritePlaying | kSkinSpriteBits;
  if (direction.mirrored) flags |= kSpriteMirrorX;
  const bool found = PlayAnimation(sprite.get(), name.c_str(), flags, 0.0);
  if (*time_left > 0.0) {
    // For an animation of 1.0 s, a time of 0.3 advances it by 0.3 and writes back 0; a time of 1.5
    // advances it by 1.0 and writes back 0.5.
    const double length = animation_length(name);
    if (*time_left < length) {
      AdvanceSprite(sprite.get(), *time_left);
      *time_left = 0.0;
    } else {
      AdvanceSprite(sprite.get(), length);
      *time_left -= length;
    }
  }
  sprite->flags &= ~kSpritePlaying;
  sprite->endCallback = {on_frame_end, this};
  return found;
}

// The end of a frame's sprite animation starts the next frame; the advance stops there, since the
// sprite now plays another animation.
bool sprite_skin_t::on_frame_end(ISprite*, double step_time, void* context) {
  static_cast<sprite_skin_t*>(context)->advance_to_next_frame(true, step_time);
  return false;
}

void sprite_skin_t::fade_afterimages(double step) {
  if (!afterimages) return;
  for (auto image = afterimages->begin(); image != afterimages->end();) {
    // The step is 0 while a hold lasts and once the skin has stopped, so the copies stop fading
    // then; a freeze does not stop them.
    image->age += step;
    set_alpha_byte(*image->sprite,
                   alpha_byte(image->start_alpha * (1.0 - image->age / image->life)));
    if (image->age >= image->life) {
      image = afterimages->erase(image);
    } else {
      ++image;
    }
  }
  if (afterimages->empty()) afterimages.reset();
}

void sprite_skin_t::advance_frame(double step, double real_step) {
  fade_afterimages(step);
  if (playing && !(frame_time > 0.0) && (freeze_count < 1 || step == 0.0)) {
    sprite->flags |= kSpritePlaying;
    AdvanceSprite(sprite.get(), step);
    sprite->flags &= ~kSpritePlaying;
  }
  // Comes after the sprite's step, which may have started another frame through on_frame_end; the
  // events looked at are then the new frame's.
  skin_t::advance_frame(step, real_step);
}

// Leaves copies on the line from the given point to the unit's position raised by height. A dash
// of 10 units makes 4, at 0, 1/4, 1/2 and 3/4 of the way, none at the end itself; those further
// along start stronger and last longer, so the trail fades from its start.
void sprite_skin_t::spawn_afterimages(const D3DXVECTOR3& from, float height) {
  const D3DXVECTOR3 to{position.x, position.y + height, position.z};
  const D3DXVECTOR3 way = to - from;
  const double distance = D3DXVec3Length(&way);
  // A distance of 0 rounds to no copies and is raised to 1 by the clamp; one that is not finite
  // also makes 1.
  const double copies = std::isfinite(distance) ? RoundHalfEven(distance / kAfterimageSpacing) : 1;
  const int32_t n = static_cast<int32_t>(std::clamp(copies, 1.0, double{kMostAfterimages}));
  if (!afterimages) afterimages = std::make_unique<std::list<afterimage_t>>();
  for (int32_t i = 0; i < n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(n);
    afterimage_t image;
    image.sprite = std::make_unique<ISprite>();
    *image.sprite = *sprite;
    // The copy shares the sprite's resource, so it is counted as one more user of it.
    if (image.sprite->resource != nullptr) ++image.sprite->resource->references;
    // The copied end callback has this skin as its context; left in place, a copy could drive this
    // skin's animation.
    image.sprite->endCallback = {};
    image.sprite->advanceCallback = {};
    image.sprite->eventCallback = {};
    image.sprite->detached = 1;
    const D3DXVECTOR3 at = from + way * f;
    image.sprite->worldX = at.x;
    image.sprite->worldY = at.y;
    image.sprite->worldZ = at.z;
    image.life = 0.25 + 0.25 * f;
    image.start_alpha = alpha / 255.0 * (0.6 + 0.3 * f);
    // Overrides 2 and 3 are kept; any other value becomes 1.
    if (image.sprite->blendOverride != 2 && image.sprite->blendOverride != 3)
      image.sprite->blendOverride = 1;
    set_alpha_byte(*image.sprite, alpha_byte(image.start_alpha));
    afterimages->push_back(std::move(image));
  }
}

void sprite_skin_t::clear_cache() { clear_sprite_skin_cache(); }

}  // namespace orvane::battle
