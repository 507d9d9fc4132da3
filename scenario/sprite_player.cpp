// The word-code player. A step of the code is an optional period, an optional frame list and an
// optional move; the step loop reads steps while the step time exceeds the current list's
// duration, and the frame loop shows the frames of the current list as their periods pass.
#include "scenario/sprite_player.h"

#include <cmath>
#include <mutex>

#include "core/settings.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_buffer.h"
#include "scenario/sprite_compiler.h"

namespace {

// On while `PlayAnimation` starts an animation: the step loop then reads exactly one step.
bool startNow = false;

uint16_t Word(const ISprite& sprite, size_t at) {
  const std::vector<uint16_t>& block = sprite.resource->data.animationBlock;
  return at < block.size() ? block[at] : kSpriteCodeEnd;
}

bool IsFrame(uint16_t word) { return word <= kSpriteLastFrame; }

bool IsMoving(const ISprite& sprite) {
  return sprite.moveX != 0 || sprite.moveY != 0 || sprite.moveZ != 0;
}

// `count` move steps at once: float moves shift the world position; integer moves shift the
// screen position by whole pixels (the product cut toward zero), mirrored with the sprite.
void ApplyMoveSteps(ISprite& sprite, uint32_t count) {
  const float n = static_cast<float>(count);
  if (sprite.resource->data.format.floatMoves) {
    sprite.worldX += sprite.moveX * n;
    sprite.worldY += sprite.moveY * n;
    sprite.worldZ += sprite.moveZ * n;
    return;
  }
  float dx = std::trunc(sprite.moveX * n), dy = std::trunc(sprite.moveY * n);
  if (sprite.flags & kSpriteMirrorX) dx = -dx;
  if (sprite.flags & kSpriteMirrorY) dy = -dy;
  sprite.x += dx;
  sprite.y += dy;
}

// A frame shown: it becomes the current one and takes its share of the move.
void ShowFrame(ISprite& sprite, uint16_t frame) {
  sprite.currentFrame = frame;
  if (sprite.moveStepsDone < sprite.moveSteps) {
    ApplyMoveSteps(sprite, 1);
    ++sprite.moveStepsDone;
  }
}

// False when the callback answered false: the instance is destroyed then.
bool FireEvent(ISprite& sprite, uint16_t event) {
  const auto& callback = sprite.eventCallback;
  if (callback.function == nullptr || callback.function(&sprite, event, callback.context))
    return true;
  delete &sprite;
  return false;
}

// Plays a sound of the resource once from its start, at the sound-effect volume.
void PlaySound(ISprite& sprite, uint16_t index) {
  const auto& sounds = sprite.resource->data.sounds;
  if (index >= sounds.size() || sounds[index] == nullptr) return;
  DSSound& sound = *sounds[index];
  std::lock_guard<CriticalSection> hold(SoundLock());
  const LONG volume = SeLevel - 10000;
  if (volume != sound.appliedMasterVolume) {
    sound.appliedMasterVolume = volume;
    sound.ApplyVolume();
  }
  if (sound.buffer == nullptr) return;
  sound.buffer->SetCurrentPosition(0);
  sound.buffer->Play(0, 0, 0);
}

// Walks the rest of the current list at once: events fire, sounds are passed over, frames are
// shown with their move steps. False when an event destroyed the instance.
bool CatchUpList(ISprite& sprite) {
  while (sprite.insideList) {
    const uint16_t word = Word(sprite, sprite.frameCursor);
    if (word == kSpriteCodeEvent) {
      if (!FireEvent(sprite, Word(sprite, sprite.frameCursor + 1))) return false;
      sprite.frameCursor += 2;
    } else if (word == kSpriteCodeSound) {
      sprite.frameCursor += 2;
    } else if (IsFrame(word)) {
      ++sprite.frameCursor;
      ShowFrame(sprite, word);
    } else {
      sprite.insideList = 0;
    }
  }
  return true;
}

// Reads a frame list at `at` (past its opening word): the cursor goes to its first word and `at`
// past its closing word. Returns the count of frames in it.
uint32_t ReadFrameList(ISprite& sprite, size_t& at) {
  sprite.frameCursor = at;
  uint32_t count = 0;
  for (uint16_t word = Word(sprite, at); word != kSpriteCodeListEnd && word != kSpriteCodeEnd;
       word = Word(sprite, at)) {
    const bool control = word == kSpriteCodeEvent || word == kSpriteCodeSound;
    at += control ? 2 : 1;
    if (!control) ++count;
  }
  if (Word(sprite, at) == kSpriteCodeListEnd) ++at;
  return count;
}

// Reads a move at `at` (past its opening word) and spreads it over the `count` frames of the list
// before it.
void ReadMove(ISprite& sprite, size_t& at, uint32_t count) {
  float move[3] = {0, 0, 0};
  if (sprite.resource->data.format.floatMoves) {
    for (int axis = 0; axis < 3; ++axis) {
      const uint16_t words[2] = {Word(sprite, at + 2 * axis), Word(sprite, at + 2 * axis + 1)};
      move[axis] = SpriteMoveFloat(words);
    }
    at += kSpriteFloatMoveWords;
  } else {
    move[0] = static_cast<int16_t>(Word(sprite, at));
    move[1] = static_cast<int16_t>(Word(sprite, at + 1));
    at += kSpriteIntegerMoveWords;
  }
  // A move with no frame list before it has no frames to spread over: it moves nothing.
  const float frames = static_cast<float>(count);
  sprite.moveX = count > 0 ? move[0] / frames : 0.0f;
  sprite.moveY = count > 0 ? move[1] / frames : 0.0f;
  sprite.moveZ = count > 0 ? move[2] / frames : 0.0f;
  sprite.moveSteps = IsMoving(sprite) ? count : 0;
}

// Reads the step at the code cursor: its period, its frame list and the move over that list.
void ReadStep(ISprite& sprite) {
  size_t at = sprite.codeCursor;
  if (Word(sprite, at) == kSpriteCodePeriod) {
    sprite.period = Word(sprite, at + 1);
    at += 2;
  }
  uint32_t count = 0;
  const bool listed = Word(sprite, at) == kSpriteCodeFrameList;
  if (listed) {
    ++at;
    count = ReadFrameList(sprite, at);
  }
  sprite.moveSteps = listed && IsMoving(sprite) ? count : 0;
  sprite.insideList = listed ? 1 : 0;
  sprite.listDuration = sprite.period * count * 0.001;
  sprite.passDuration += sprite.listDuration;
  sprite.moveStepsDone = 0;
  if (Word(sprite, at) == kSpriteCodeMove) {
    ++at;
    ReadMove(sprite, at, count);
  }
  // A word no step starts with is passed over, so that the cursor always moves on.
  sprite.codeCursor = at != sprite.codeCursor ? at : at + 1;
}

enum class StepResult { kStepped, kStopped, kEnded };

// At the end word: the end callback, then the restart at the code start with the time overshoot
// kept. kEnded when the animation stops there or the callback stopped the advance (`result` tells
// which), kStopped when a looping pass took no time at all: stepping it again would never use up
// the step time, so the loop gives the rest of the step up.
StepResult RunEnd(ISprite& sprite, bool* result) {
  const bool timeless = sprite.passDuration == 0;
  const auto& callback = sprite.endCallback;
  if (callback.function != nullptr &&
      !callback.function(&sprite, sprite.stepTime, callback.context)) {
    *result = false;
    return StepResult::kEnded;
  }
  sprite.codeCursor = sprite.codeStart;
  sprite.period = kSpriteDefaultPeriod;
  sprite.timePlayed = sprite.stepTime;
  sprite.listDuration = 0;
  sprite.passDuration = 0;
  sprite.frameTimer = sprite.stepTime;
  if ((sprite.flags & kSpriteLoop) == 0) {
    sprite.flags &= ~kSpritePlaying;
    *result = true;
    return StepResult::kEnded;
  }
  if (timeless) {
    sprite.stepTime = sprite.frameTimer = 0;
    return StepResult::kStopped;
  }
  return StepResult::kStepped;
}

// Shows the frames of the current list whose time has come; right after a step was read its
// first frame shows at once. False when an event destroyed the instance.
bool ShowDueFrames(ISprite& sprite, bool stepStarted) {
  bool first = stepStarted;
  while (sprite.insideList) {
    const double period = sprite.period * 0.001;
    if (!first && sprite.frameTimer <= period) return true;
    uint16_t word = Word(sprite, sprite.frameCursor);
    for (; word == kSpriteCodeEvent || word == kSpriteCodeSound;
         word = Word(sprite, sprite.frameCursor)) {
      const uint16_t operand = Word(sprite, sprite.frameCursor + 1);
      if (word == kSpriteCodeEvent && !FireEvent(sprite, operand)) return false;
      if (word == kSpriteCodeSound) PlaySound(sprite, operand);
      sprite.frameCursor += 2;
    }
    if (!IsFrame(word)) {
      sprite.insideList = 0;
      return true;
    }
    if (!first) sprite.frameTimer -= period;
    first = false;
    ++sprite.frameCursor;
    ShowFrame(sprite, word);
    if (Word(sprite, sprite.frameCursor) == kSpriteCodeListEnd) sprite.insideList = 0;
  }
  return true;
}

}  // namespace

bool AdvanceSprite(ISprite* sprite, double step) {
  if (sprite->resource == nullptr) return false;
  sprite->drawn = 0;
  if ((!startNow && step == 0) || sprite->codeStart == kSpriteNoCode ||
      (sprite->flags & kSpritePlaying) == 0)
    return true;
  const double scaled = sprite->speed * step;
  sprite->timePlayed += scaled;
  sprite->stepTime += scaled;
  sprite->frameTimer += scaled;

  bool stepStarted = false;
  while (startNow || sprite->stepTime > sprite->listDuration) {
    if (!CatchUpList(*sprite)) return false;
    if (sprite->moveStepsDone < sprite->moveSteps)
      ApplyMoveSteps(*sprite, sprite->moveSteps - sprite->moveStepsDone);
    sprite->moveStepsDone = 0;
    if (step > 0) sprite->stepTime = sprite->frameTimer = sprite->stepTime - sprite->listDuration;
    if (Word(*sprite, sprite->codeCursor) == kSpriteCodeEnd) {
      bool result = true;
      const StepResult end = RunEnd(*sprite, &result);
      if (end == StepResult::kEnded) return result;
      if (end == StepResult::kStopped) break;
    }
    ReadStep(*sprite);
    stepStarted = true;
    if (startNow) break;
  }

  const auto& advance = sprite->advanceCallback;
  if (scaled > 0 && advance.function != nullptr &&
      !advance.function(sprite, scaled, advance.context))
    return false;
  return ShowDueFrames(*sprite, stepStarted);
}

bool PlayAnimation(ISprite* sprite, const char* name, uint32_t flags, double startTime) {
  if (sprite->resource == nullptr) return false;
  const SpriteAnimation* animation = FindSpriteAnimation(*sprite->resource, name);
  if (animation == nullptr) return false;
  sprite->animationName = name;
  sprite->moveX = sprite->moveY = sprite->moveZ = 0;
  sprite->codeStart = sprite->codeCursor = animation->codeStart;
  sprite->speed = 1.0f;
  sprite->moveSteps = sprite->moveStepsDone = 0;
  sprite->insideList = 0;
  sprite->timePlayed = sprite->listDuration = sprite->stepTime = sprite->frameTimer = 0;
  sprite->passDuration = 0;
  sprite->currentFrame = kSpriteNoFrame;
  sprite->period = kSpriteDefaultPeriod;
  sprite->flags = flags;
  const bool outer = startNow;
  startNow = true;
  AdvanceSprite(sprite, startTime);
  startNow = outer;
  return true;
}

void AdvanceAllSprites(double step) {
  if (step == 0) {
    for (ISprite* sprite : SpriteInstances()) sprite->drawn = 0;
    return;
  }
  const SpriteSnapshot pass;
  for (ISprite* sprite : pass.entries()) {
    if (sprite != nullptr && !sprite->detached) AdvanceSprite(sprite, step);
  }
}
