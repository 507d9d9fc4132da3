// Playing the motion queues of layers and sprites: one step of every active record, then the shake,
// and on layers the texture scroll and the choice of texture filter.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/canvas.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/random.h"
#include "media/sound/sound.h"
#include "scenario/pictures.h"
#include "scenario/sprite_file.h"
#include "scenario/sprite_player.h"

namespace {

constexpr double kShakeStep = 0.01666666753590107;
constexpr float kRadiansPerDegree = 0.01745329238474369f;
constexpr float kDegreesPerRadian = 57.2957763671875f;
constexpr uint32_t kSpritePlayOnce = 9;
constexpr uint32_t kSpritePlayLooping = 25;

// The difference is taken in double, so a v of 1 lands on the target without the rounding a float
// subtraction would add.
float Lerp(float start, float target, float v) {
  return static_cast<float>(start + (static_cast<double>(target) - start) * v);
}

// Moves a pair of values from the record's start toward its targets, the start taken first when
// the record starts.
void LerpPair(float (&pair)[2], MotionRecord& r, float v, bool capture) {
  if (capture) {
    r.start1 = pair[0];
    r.start2 = pair[1];
  }
  pair[0] = Lerp(r.start1, r.target1, v);
  pair[1] = Lerp(r.start2, r.target2, v);
}

// One colour byte moved toward its target, kept in 0..255.
uint32_t LerpByte(uint32_t start, int32_t target, float v) {
  // Only the change is truncated, so a value lags toward its start: 255 to 0 at v 0.5 changes by
  // -127 and gives 128. The clamp matters because the target can be any script integer; an alpha
  // target of 300 simply stops at 255.
  const double moved = start + std::trunc((target - static_cast<double>(start)) * v);
  return static_cast<uint32_t>(std::clamp(moved, 0.0, 255.0));
}

uint32_t LerpAlpha(uint32_t start, int32_t alpha, float v) {
  return (start & 0x00FFFFFFu) | LerpByte(start >> 24, alpha, v) << 24;
}

// All four bytes move, so a colour motion also carries the alpha to the one in its target.
uint32_t LerpColour(uint32_t start, uint32_t target, float v) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8)
    colour |= LerpByte((start >> shift) & 0xFF, static_cast<int32_t>((target >> shift) & 0xFF), v)
              << shift;
  return colour;
}

void PlayMotionSound(const MotionRecord& r) {
  if (TheDirectSound == nullptr) return;
  if (!IsRelativeDataName(r.name)) {
    LogPrintf("error: sound motion: name refused. %s", r.name.c_str());
    return;
  }
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, r.name.c_str()) == nullptr) return;
  // The record's value is shifted down by 10000 for the volume argument: 10000 passes 0 and 0
  // passes -10000.
  TheDirectSound->PlayOnce(path, 0, 1.0f, r.value - 10000);
}

uint32_t NextShakeRandom() { return NextRandom() >> 1; }

// The offset of one axis: hundredths of a pixel for layers, whole pixels for sprites.
float ShakeOffset(float amplitude, bool wholePixels) {
  const float scaled = wholePixels ? amplitude : amplitude * 100.0f;
  // The amplitude is an exclusive bound. A layer amplitude of 2.5 becomes n = 250 and gives 0 to
  // 2.49, while a sprite amplitude of 3 gives 0, 1 or 2. An n of 0 skips the remainder, which
  // would otherwise divide by zero.
  const auto n = static_cast<uint32_t>(std::trunc(std::fabs(scaled)));
  const uint32_t offset = n > 0 ? NextShakeRandom() % n : 0;
  return wholePixels ? static_cast<float>(offset) : static_cast<float>(offset) / 100.0f;
}

float ShakeSign() { return (NextShakeRandom() & 1) != 0 ? 1.0f : -1.0f; }

// Moves the position around the rest position once per 1/60 s while an amplitude is set.
template <typename Apply>
void StepShake(const float (&amplitude)[2], double& timer, double step, bool wholePixels,
               Apply place) {
  // Time adds up even while both amplitudes are 0, so a new shake moves at once. The loop at the
  // end then drains the surplus: a frame of 0.1 s causes one move, not six.
  timer += step;
  if ((amplitude[0] == 0 && amplitude[1] == 0) || timer < kShakeStep) return;
  const float dx = ShakeOffset(amplitude[0], wholePixels);
  const float dy = ShakeOffset(amplitude[1], wholePixels);
  // The signs are drawn into locals because the evaluation order of call arguments is unspecified,
  // and the order of the draws decides which random number each axis gets.
  const float signY = ShakeSign();
  const float signX = ShakeSign();
  place(signX * dx, signY * dy);
  while (timer > kShakeStep) timer -= kShakeStep;
}

// Walks the queue: every active record up to the first blocking one still running. False when a
// remove record ran.
template <typename Apply>
bool WalkMotions(std::vector<MotionRecord>& motions, double step, Apply apply) {
  for (MotionRecord& r : motions) {
    const float v = MotionProgress(r, step);
    if ((r.flags & kMotionActive) == 0) continue;
    // The flag is cleared before the record is applied, so a finishing record still gets one last
    // call with v at 1 and reaches its target exactly.
    if (v == 1.0f) r.flags &= ~kMotionActive;
    // A remove record acts as soon as the walk reaches it, whatever its duration. Later records
    // are not played, and the callers pass the false on without touching the layer or sprite
    // again.
    if (r.kind == kMotionRemove) return false;
    if (r.kind == kMotionLoop) {
      // Re-arms the whole queue, this loop record included. With `started` at 0 each timed record
      // captures its start afresh, so a repeated move-by continues from where the last round
      // ended. Returning here also skips the clearing below.
      for (MotionRecord& each : motions) {
        each.flags |= kMotionActive;
        each.started = 0;
      }
      return true;
    }
    // The third argument tells the record to capture its start values. Three cases need it: a zero
    // duration never sets `started`, the first timed call has just set it but returns 0, and skip
    // mode can finish a record that never started.
    apply(r, v, r.duration == 0 || v == 0 || r.started == 0);
    if ((r.flags & (kMotionActive | kMotionBlocking)) == (kMotionActive | kMotionBlocking)) break;
  }
  // Finished records stay in the queue until none is active, because a loop record further back
  // may still have to restart them.
  if (std::none_of(motions.begin(), motions.end(),
                   [](const MotionRecord& r) { return (r.flags & kMotionActive) != 0; }))
    motions.clear();
  return true;
}

// Pair 0 is opaque, 1 is ordinary alpha blending and 2 adds the source weighted by its alpha; 3
// and 4 draw no source colour and only scale what is already there. Any other number leaves the
// layer's blend as it was.
void SetLayerBlend(CLayer* layer, int32_t pair) {
  static constexpr uint32_t kPairs[5][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                                            {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                            {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                            {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
                                            {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR}};
  if (pair < 0 || pair > 4) return;
  layer->sourceBlend = kPairs[pair][0];
  layer->destinationBlend = kPairs[pair][1];
}

// Sets the rest position together with the position, so a running shake swings around the new
// place. The shake itself writes only the position.
void PlaceLayer(CLayer* layer, float x, float y) {
  layer->position[0] = layer->rest[0] = x;
  layer->position[1] = layer->rest[1] = y;
  layer->position[2] = 0;
  layer->flags |= kPlanePositionChanged;
}

// One record on a layer; true when it moves the layer this frame.
bool ApplyLayerMotion(CLayer* layer, MotionRecord& r, float v, bool capture) {
  switch (r.kind) {
    case kMotionCentre:
      if (capture) {
        r.start1 = layer->centre[0];
        r.start2 = layer->centre[1];
      }
      // An instant change of centre also shifts the position by the same distance in scaled units:
      // from 0 to 100 at a base scale of 1.5 moves it by 150. The start values are fresh here,
      // since a zero duration always captures. A timed change leaves the position alone.
      if (r.duration == 0)
        PlaceLayer(layer, layer->position[0] + (r.target1 - r.start1) * layer->baseScale,
                   layer->position[1] + (r.target2 - r.start2) * layer->baseScale);
      layer->centre[0] = Lerp(r.start1, r.target1, v);
      layer->centre[1] = Lerp(r.start2, r.target2, v);
      layer->flags |= kPlanePositionChanged;
      return false;
    case kMotionMoveTo:
    case kMotionMoveBy:
      if (capture) {
        r.start1 = layer->position[0];
        r.start2 = layer->position[1];
      }
      if (r.kind == kMotionMoveTo)
        PlaceLayer(layer, Lerp(r.start1, r.target1, v), Lerp(r.start2, r.target2, v));
      else
        PlaceLayer(layer, r.start1 + r.target1 * v, r.start2 + r.target2 * v);
      // A timed move counts as movement even on its final step, which keeps linear filtering for
      // that frame.
      return r.duration != 0;
    case kMotionOpacity:
      if (capture) r.startColour = layer->colour;
      layer->colour = LerpAlpha(r.startColour, r.value, v);
      layer->flags |= kPlaneAlphaChanged;
      return false;
    case kMotionZoom:
      if (capture) {
        // Zoom records are relative to the base scale, so it is divided out on capture and
        // multiplied back below: a target of 2 on a base of 1.5 ends at 3.
        r.start1 = layer->scale[0] / layer->baseScale;
        r.start2 = layer->scale[1] / layer->baseScale;
      }
      layer->scale[0] = layer->baseScale * Lerp(r.start1, r.target1, v);
      layer->scale[1] = layer->baseScale * Lerp(r.start2, r.target2, v);
      layer->flags |= kPlanePositionChanged;
      return layer->scale[0] != 1 || layer->scale[1] != 1;
    case kMotionRotate:
      if (capture) r.start1 = layer->angle * kDegreesPerRadian;
      layer->angle = Lerp(r.start1, r.target1, v) * kRadiansPerDegree;
      layer->flags |= kPlanePositionChanged;
      return layer->angle != 0;
    case kMotionShake:
      LerpPair(layer->shake, r, v, capture);
      // StepShake does nothing once both amplitudes are 0, so the last random offset has to be
      // undone here.
      if (layer->shake[0] == 0 && layer->shake[1] == 0)
        PlaceLayer(layer, layer->rest[0], layer->rest[1]);
      return false;
    case kMotionBlend: SetLayerBlend(layer, r.value); return false;
    case kMotionPriority:
      if (PictureEntry* entry = FindLayerEntry(layer)) entry->priority = r.value;
      return false;
    case kMotionScroll: LerpPair(layer->scroll, r, v, capture); return false;
    case kMotionSound: PlayMotionSound(r); return false;
    case kMotionColour:
      if (capture) r.startColour = layer->colour;
      layer->colour = LerpColour(r.startColour, static_cast<uint32_t>(r.value), v);
      layer->flags |= kPlaneColourChanged;
      return false;
    default: return false;
  }
}

// One record on a sprite.
void ApplySpriteMotion(CSprite* sprite, MotionRecord& r, float v, bool capture) {
  const auto s = static_cast<float>(CanvasScale);
  switch (r.kind) {
    case kMotionMoveTo:
    case kMotionMoveBy:
      if (capture) {
        r.start1 = sprite->x;
        r.start2 = sprite->y;
      }
      // The rest position follows the move, so a shake running alongside swings around the moving
      // point.
      sprite->x = sprite->rest[0] =
          r.kind == kMotionMoveTo ? Lerp(r.start1, r.target1, v) : r.start1 + r.target1 * v;
      sprite->y = sprite->rest[1] =
          r.kind == kMotionMoveTo ? Lerp(r.start2, r.target2, v) : r.start2 + r.target2 * v;
      break;
    case kMotionOpacity:
      if (capture) r.startColour = sprite->colour;
      sprite->colour = LerpAlpha(r.startColour, r.value, v);
      break;
    case kMotionZoom:
      if (capture) {
        r.start1 = sprite->scaleX;
        r.start2 = sprite->scaleY;
      }
      // The target is multiplied by the canvas scale but the captured start is not, because the
      // sprite's own scale already contains it.
      sprite->scaleX = Lerp(r.start1, r.target1 * s, v);
      sprite->scaleY = Lerp(r.start2, r.target2 * s, v);
      sprite->cameraPull = 1.0f;
      break;
    case kMotionShake:
      // A starting shake takes the sprite's current place as its rest position; StepShake offsets
      // from there, and the sprite returns there when both amplitudes reach 0.
      if (capture) {
        sprite->rest[0] = sprite->x;
        sprite->rest[1] = sprite->y;
      }
      LerpPair(sprite->shake, r, v, capture);
      if (sprite->shake[0] == 0 && sprite->shake[1] == 0) {
        sprite->x = sprite->rest[0];
        sprite->y = sprite->rest[1];
      }
      break;
    case kMotionBlend: sprite->blendOverride = r.value; break;
    case kMotionAnimation:
      PlayAnimation(sprite, r.name.c_str(), r.value == 0 ? kSpritePlayOnce : kSpritePlayLooping, 0);
      break;
    case kMotionPriority:
      if (PictureEntry* entry = FindPicture(sprite->name.c_str())) entry->priority = r.value;
      break;
    case kMotionSound: PlayMotionSound(r); break;
    case kMotionColour:
      if (capture) r.startColour = sprite->colour;
      sprite->colour = LerpColour(r.startColour, static_cast<uint32_t>(r.value), v);
      break;
    default: break;
  }
}

// Moves the texture coordinates of the vertex copy, keeping them near 0.
void ScrollTexture(CLayer* layer, double step) {
  std::vector<PlaneVertex>& vertices = layer->vertexCopy;
  if (vertices.empty()) return;
  const auto du = static_cast<float>(step * layer->scroll[0]);
  const auto dv = static_cast<float>(step * layer->scroll[1]);
  float low[2] = {3.4028235e38f, 3.4028235e38f}, high[2] = {-3.4028235e38f, -3.4028235e38f};
  for (PlaneVertex& vertex : vertices) {
    vertex.u += du;
    vertex.v += dv;
    low[0] = std::min(low[0], vertex.u);
    low[1] = std::min(low[1], vertex.v);
    high[0] = std::max(high[0], vertex.u);
    high[1] = std::max(high[1], vertex.v);
  }
  float shift[2] = {0, 0};
  // Shifts by whole texture widths, which under wrapping addressing leaves the picture unchanged
  // and stops the coordinates from growing until floats lose precision. A range of -1.25 to -0.25
  // is shifted by 1 to -0.25 to 0.75. The low end is tested first, and only one end decides the
  // shift.
  for (int axis = 0; axis < 2; ++axis) {
    if (low[axis] < -1)
      shift[axis] = -std::trunc(low[axis]);
    else if (high[axis] > 1)
      shift[axis] = -std::trunc(high[axis]);
  }
  for (PlaneVertex& vertex : vertices) {
    vertex.u += shift[0];
    vertex.v += shift[1];
  }
  layer->flags |= kPlanePositionChanged | kPlaneColourChanged | kPlaneAlphaChanged;
  layer->Transform(true);
}

uint32_t FilterFor(bool exact) { return exact ? D3DTEXF_POINT : D3DTEXF_LINEAR; }

// Looks at the whole queue after attaching, so a move queued earlier counts too. The marker is
// only ever set here, not cleared.
void MarkMoved(int32_t& marker, const std::vector<MotionRecord>& motions) {
  if (std::any_of(motions.begin(), motions.end(), [](const MotionRecord& r) {
        return r.kind == kMotionMoveTo || r.kind == kMotionMoveBy;
      }))
    marker = 1;
}

// Mode 0 replaces the queue, 1 puts the records in front and 2 behind; any other mode drops them.
// The caller's list ends up empty in every case.
template <typename Owner>
void AttachMotions(std::vector<MotionRecord>& motions, Owner& queue, int32_t mode) {
  if (mode == 0)
    queue = std::move(motions);
  else if (mode == 1)
    queue.insert(queue.begin(), motions.begin(), motions.end());
  else if (mode == 2)
    queue.insert(queue.end(), motions.begin(), motions.end());
  motions.clear();
}

}  // namespace

void AttachLayerMotions(std::vector<MotionRecord>& motions, CLayer* layer, int32_t mode) {
  AttachMotions(motions, layer->motions, mode);
  MarkMoved(layer->standPosition, layer->motions);
}

void AttachSpriteMotions(std::vector<MotionRecord>& motions, CSprite* sprite, int32_t mode) {
  AttachMotions(motions, sprite->motions, mode);
  MarkMoved(sprite->moved, sprite->motions);
}

bool UpdateLayerMotions(CLayer* layer, double step) {
  bool moving = false;
  const bool kept = WalkMotions(layer->motions, step, [&](MotionRecord& r, float v, bool capture) {
    // The call stands left of the `||` on purpose: the other way round, once one record reported
    // movement the remaining ones would no longer be applied.
    moving = ApplyLayerMotion(layer, r, v, capture) || moving;
  });
  if (!kept) return false;
  // The shake runs after the walk so that it offsets the rest position set in this same frame.
  StepShake(layer->shake, layer->shakeTimer, step, false, [layer](float dx, float dy) {
    layer->position[0] = layer->rest[0] + dx;
    layer->position[1] = layer->rest[1] + dy;
    layer->position[2] = 0;
    layer->flags |= kPlanePositionChanged;
  });
  if ((layer->scroll[0] != 0 || layer->scroll[1] != 0) && layer->vertexBuffer != nullptr) {
    ScrollTexture(layer, step);
    moving = true;
  }
  // Point sampling is used only when texels can map one to one to pixels: no scaling, no rotation
  // and no movement or scroll this frame.
  layer->filter = FilterFor(CanvasScale == 1.0 && layer->scale[0] == 1 && layer->scale[1] == 1 &&
                            layer->angle == 0 && !moving);
  return true;
}

bool UpdateSpriteMotions(CSprite* sprite, double step) {
  const bool kept =
      WalkMotions(sprite->motions, step, [sprite](MotionRecord& r, float v, bool capture) {
        ApplySpriteMotion(sprite, r, v, capture);
      });
  if (!kept) return false;
  StepShake(sprite->shake, sprite->shakeTimer, step, true, [sprite](float dx, float dy) {
    sprite->x = sprite->rest[0] + dx;
    sprite->y = sprite->rest[1] + dy;
  });
  sprite->textureFilter =
      FilterFor(CanvasScale == 1.0 && sprite->scaleX == 1 && sprite->scaleY == 1);
  return true;
}
