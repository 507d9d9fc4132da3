// The timed changes of pictures as scripts queue them, and the waits on them.
#include <algorithm>
#include <limits>

#include "core/canvas.h"
#include "core/settings.h"
#include "scenario/capture_state.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/picture_commands.h"
#include "scenario/picture_commands_text.h"
#include "scenario/pictures.h"
#include "scenario/replay_state.h"

namespace {

// Seconds and curves of exactly 1000 stand for their defaults.
constexpr double kDefaultMarker = 1000;

// The numbers of `_effect` in order.
enum EffectNumber { kX, kY, kAlpha, kRed, kGreen, kBlue };

// Kind 0: the pending records go to the picture named by the target (a name prefix); mode 0
// replaces its queue, 1 puts them first, 2 last, above 2 attaches nothing.
void SettlePendingMotions(const char* target, double x) {
  PictureState& p = ThePictureState;
  const std::string name = TargetOrLastNamed(target);
  const int32_t mode = x >= 1 ? TruncToInt(x) : 0;
  PictureEntry* entry = FindPicture(name.c_str());
  bool removed = false;
  if (entry != nullptr && mode <= 2) {
    if (entry->layer != nullptr) {
      AttachLayerMotions(p.pending, entry->layer, mode);
      removed = !UpdateLayerMotions(entry->layer, 0);
    } else if (entry->sprite != nullptr) {
      AttachSpriteMotions(p.pending, entry->sprite.get(), mode);
      removed = !UpdateSpriteMotions(entry->sprite.get(), 0);
    }
  }
  p.pending.clear();
  if (removed) RemovePictures(name.c_str());
}

// The record of kinds 1 to 16 with its targets in back-buffer pixels, degrees, bytes or colours.
MotionRecord MakeEffectRecord(int32_t kind, const std::array<double, 6>& n, const char* target,
                              double duration, int32_t curve) {
  const double s = CanvasScale;
  float t1 = 0, t2 = 0;
  int32_t value = 0;
  switch (kind) {
    case kMotionCentre:
    case kMotionMoveBy:
      t1 = static_cast<float>(n[kX] * 1024 * s);
      t2 = static_cast<float>(n[kY] * 576 * s);
      break;
    case kMotionMoveTo:
      t1 = static_cast<float>(n[kX] * 1024 * s + LetterboxRect.left);
      t2 = static_cast<float>(n[kY] * 576 * s + LetterboxRect.top);
      break;
    case kMotionOpacity:  // kept to a byte: beyond it the alpha would spill into the colour
      value = std::clamp(TruncToInt(n[kX] * 255), 0, 255);
      break;
    case kMotionZoom:
    case kMotionScroll:
      t1 = static_cast<float>(n[kX]);
      t2 = static_cast<float>(n[kY]);
      break;
    case kMotionRotate: t1 = static_cast<float>(n[kX] * 360); break;
    case kMotionShake:
      t1 = static_cast<float>(s * n[kX]);
      t2 = static_cast<float>(s * n[kY]);
      break;
    case kMotionBlend:
    case kMotionPriority:
    case kMotionAnimation: value = TruncToInt(n[kX]); break;
    case kMotionSound:
      value = static_cast<int32_t>(static_cast<int64_t>(TruncToInt(n[kX])) * SeLevel / 100);
      break;
    case kMotionColour:
      value = static_cast<int32_t>((static_cast<uint32_t>(TruncToInt(n[kAlpha]) & 0xFF) << 24) |
                                   (static_cast<uint32_t>(TruncToInt(n[kRed]) & 0xFF) << 16) |
                                   (static_cast<uint32_t>(TruncToInt(n[kGreen]) & 0xFF) << 8) |
                                   static_cast<uint32_t>(TruncToInt(n[kBlue]) & 0xFF));
      break;
    default: break;  // pause, remove and loop carry no target
  }
  MotionRecord record = MakeMotion(kind, t1, t2, duration, curve);
  record.value = value;
  if (kind == kMotionAnimation || kind == kMotionSound) record.name = target;
  return record;
}

// A wait in milliseconds, kept within what the deadline holds (a negative wait is none).
uint32_t WaitMilliseconds(double seconds) {
  const double ms = std::trunc(seconds * 1000);
  if (!(ms > 0)) return 0;
  return ms >= std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                    : static_cast<uint32_t>(ms);
}

template <typename Picture>
int32_t QueueState(const Picture* picture) {
  return picture->motions.empty() ? 1 : 2;
}

}  // namespace

void QueueLayerEffect(int32_t kind, const std::array<double, 6>& numbers, const char* target,
                      double seconds, int32_t curve) {
  target = TextOrEmpty(target);
  if (Settings.AdvEffectEnable == 0) seconds = 0;
  if (kind == 0) {
    SettlePendingMotions(target, numbers[kX]);
    return;
  }
  if (kind < kMotionCentre || kind > kMotionColour) return;
  const double duration = seconds == kDefaultMarker ? 0 : seconds;
  ThePictureState.pending.push_back(MakeEffectRecord(
      kind, numbers, target, duration, curve == static_cast<int32_t>(kDefaultMarker) ? 0 : curve));
}

int32_t WaitLayer(const char* name, double seconds) {
  name = TextOrEmpty(name);
  CaptureState& capture = TheCaptureState;
  if (capture.waitCounter != std::numeric_limits<uint16_t>::max()) ++capture.waitCounter;
  MessageState& m = TheMessageState;
  m.pageText.clear();
  m.textShown = false;
  m.windowFade = 0;
  UpdateMessagePlanes();
  ShowClickWaitCursor(false);
  const bool replaying = TheReplayState.replayActive != 0;
  if (Settings.AdvEffectEnable == 0 || replaying) seconds = 0;
  if (*name != '\0') {
    if (const CLayer* layer = FindLayer(name)) return QueueState(layer);
    if (const CSprite* sprite = FindSprite(name)) return QueueState(sprite);
    return 0;
  }
  m.autoDeadlineMs = TheMessageWindow.skipActive ? 1 : WaitMilliseconds(seconds);
  if (replaying) TheReplayState.replaySeconds += m.autoDeadlineMs / 1000.0;
  return 0;
}
