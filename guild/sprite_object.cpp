// The sprite object: loading, animation requests, facing and drawing.
#include "guild/sprite_object.h"

#include <strings.h>
#include <algorithm>
#include <cmath>

#include "core/launch_settings.h"
#include "guild/guild_environment.h"
#include "guild/object_directions.h"
#include "guild/sprite_facing.h"
#include "media/device/d3d_texture.h"
#include "scenario/sprite_draw.h"
#include "scenario/sprite_instance.h"
#include "scenario/sprite_player.h"

namespace pellix {

namespace {

constexpr float kSpriteObjectTwoPi = 2 * 3.14159265358979f;
constexpr uint32_t kPlayLooping = kSpriteAutoDraw | kSpritePlaying | kSpriteLoop;
constexpr uint32_t kPlayOnce = kSpriteAutoDraw | kSpritePlaying;

bool KeepGoing(ISprite*, double, void*) { return true; }

// Textures made while it lives are divided by 2^"CharReduce".
class CharacterTextureReduction {
 public:
  // CharReduce is clamped to 0..2, so the divisor is 1, 2 or 4; a setting of 5 gives 1 << 2 = 4.
  CharacterTextureReduction() : resting_(TextureReduction) {
    TextureReduction = 1u << std::clamp(LaunchSettings.CharReduce, 0, 2);
  }
  ~CharacterTextureReduction() { TextureReduction = resting_; }
  CharacterTextureReduction(const CharacterTextureReduction&) = delete;
  CharacterTextureReduction& operator=(const CharacterTextureReduction&) = delete;

 private:
  uint32_t resting_;
};

bool SameLeading(const std::string& a, const std::string& b, size_t count) {
  return a.size() >= count && b.size() >= count && strncasecmp(a.c_str(), b.c_str(), count) == 0;
}

}  // namespace

// The last request in requested_ and playFlags_ survives, so after another Load the next active
// Update starts it afresh.
void CSpriteObj::Release() {
  sprite_.reset();
  current_.clear();
}

bool CSpriteObj::Load(const char* name) {
  Release();
  ISprite* loaded = nullptr;
  {
    // The inner block ends the reduction right after CreateSprite, so textures made later get the
    // earlier divisor again.
    const CharacterTextureReduction reduction;
    loaded = CreateSprite(name);
  }
  if (loaded == nullptr) return false;
  sprite_.reset(loaded);
  loaded->detached = kSpriteGroup;
  loaded->pixelsPerWorldUnit = kPixelsPerWorldUnit;
  loaded->endCallback.function = KeepGoing;
  return true;
}

void CSpriteObj::StopAnime() { current_.clear(); }

// The request is stored before Update runs, so without a sprite or while inactive it waits for a
// later Update.
void CSpriteObj::StartAnime(const char* name, bool loop, double elapsed) {
  requested_ = name != nullptr ? name : "";
  playFlags_ = loop ? kPlayLooping : kPlayOnce;
  Update(-elapsed);
}

double CSpriteObj::GetAnimeTime(const char* name) {
  if (sprite_ == nullptr) return 0;
  const bool current = name == nullptr || *name == '\0';
  return GetAnimationLength(sprite_.get(), current ? current_.c_str() : name);
}

bool CSpriteObj::mirrored() const {
  return sprite_ != nullptr && (sprite_->flags & kSpriteMirrorX) != 0;
}

// A negative step comes from StartAnime: the schedule and the advance clamp it to 0, while
// ShowFacing takes its absolute value as the start time.
void CSpriteObj::Update(double step) {
  if (!IsActive() || sprite_ == nullptr) return;
  RunOwnSchedule(std::max(step, 0.0));
  ShowFacing(step);
  PlaceSprite();
  AdvanceSprite(sprite_.get(), timeRate * std::max(step, 0.0));
}

void CSpriteObj::ShowFacing(double step) {
  const float cameraYaw = GuildFieldEnvironment().camera.yaw;
  // The difference of two wrapped angles can be negative, hence the outer wrap: yaw 0.5 against
  // camera 1.0 gives -0.5, which becomes about 5.78.
  const float relative =
      WrapAngle(WrapAngle(GetYaw(), kSpriteObjectTwoPi) - WrapAngle(cameraYaw, kSpriteObjectTwoPi),
                kSpriteObjectTwoPi);
  const bool pattern = IsFacingPattern(requested_);
  const SpriteFacing facing =
      pattern ? FacePatternSprite(relative, snapped_, row.directions) : FacePlainSprite(relative);
  snapped_ = facing.snapped;
  if (!requested_.empty()) {
    const std::string name = pattern ? FormatFacingName(requested_, facing.variant) : requested_;
    // Starting only on a changed name keeps a running animation from restarting on every Update.
    if (strcasecmp(name.c_str(), current_.c_str()) != 0) {
      // A turn from "walk1" to "walk2" under "walk%d" shares 6 - 2 = 4 characters, so the new
      // variant goes on from timePlayed instead of starting over. IsFacingPattern guarantees the
      // two characters subtracted here.
      const size_t shared = pattern ? requested_.size() - 2 : name.size();
      const double start =
          SameLeading(current_, name, shared) ? sprite_->timePlayed : std::fabs(step);
      PlayAnimation(sprite_.get(), name.c_str(), playFlags_, start);
      current_ = name;
    }
  }
  // Only the mirror bit changes, and it follows the facing even when no animation is requested.
  sprite_->flags =
      facing.mirrored ? sprite_->flags | kSpriteMirrorX : sprite_->flags & ~kSpriteMirrorX;
}

void CSpriteObj::PlaceSprite() {
  sprite_->worldX = pos.x + offset.x;
  sprite_->worldY = pos.y + offset.y + row.lift;
  sprite_->worldZ = pos.z + offset.z;
  sprite_->scaleX = row.size * scale.x;
  sprite_->scaleY = row.size * scale.y;
  sprite_->colour = PackObjectColor(color);
  sprite_->angle = angle.z;
}

// With alpha 0x80, pass 0 draws nothing and pass 1 draws the sprite as pass 0 and then as pass 1.
// The colour is the one PlaceSprite packed in the last Update.
void CSpriteObj::Draw(int32_t pass, int32_t group) {
  if (!IsShown() || sprite_ == nullptr || group != sprite_->detached) return;
  // A see-through sprite draws its opaque parts blended too.
  const bool seeThrough = (sprite_->colour >> 24) != 0xFF;
  if (seeThrough && pass == 0) return;
  if (seeThrough && pass == 1) DrawSprite3D(sprite_.get(), 0);
  DrawSprite3D(sprite_.get(), pass);
}

}  // namespace pellix
