// Links: `StartLink`, hovering, choosing and the keyboard move between link sprites.
#include "scenario/links.h"

#include <strings.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "menu2/menu_input.h"
#include "platform/win32/cursor.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/layer.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/pictures.h"
#include "scenario/replay.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_state.h"
#include "scenario/sprite_player.h"
#include "scenario/thumbnail_capture.h"
#include "script/script_vars.h"
#include "services/shell.h"

namespace {

// Runs a wait in which the reader picks one of the records in TheEngineSwitches.links. StartLink
// opens the wait and holds the script through pendingWaits, or in a replay answers at once from
// the recording. TrackLinkHover turns a pointer position into hoveredLink and starts the hover
// animations; MoveToNearestLink only moves the pointer and leaves hovering to it. SelectLink ends
// the wait and, outside a replay, records the answer. Records name their pictures, which are
// looked up again at each use, so a missing picture is skipped.
constexpr uint32_t kClickPlay = 9;  // auto-drawn, playing, once
constexpr uint32_t kLoopPlay = 25;  // auto-drawn, playing, looping
constexpr int64_t kFarAway = 99999;

// The latest mouse press the scenario heard (a menu input id, 0 for none) and when, on the menus'
// clock; a link wait that begins within the double-click time of it drops the rest of that double
// click.
int32_t lastPressButton = 0;
double lastPressAt = 0.0;
menu2::DoubleClickRest linkOpeningClick;

// SetCursorPos takes screen coordinates, while link positions are relative to the client area.
void PlaceClientPoint(POINT point) {
  ClientToScreen(MainWindow, &point);
  SetCursorPos(point.x, point.y);
}

void SetShape(int32_t shape) { ShellServices().SetCursorShape(shape); }

// Null for -1 and for an index past the end, so hoveredLink can be passed without a check.
LinkRecord* Record(int32_t index) {
  auto& links = TheEngineSwitches.links;
  if (index < 0 || static_cast<size_t>(index) >= links.size()) return nullptr;
  return &links[static_cast<size_t>(index)];
}

// An animation with an empty name counts as not given.
const char* Animation(const LinkRecord& record, int32_t number) {
  const auto found = record.animations.find(number);
  return found != record.animations.end() && !found->second.empty() ? found->second.c_str()
                                                                    : nullptr;
}

// The record whose sprite is this instance.
const LinkRecord* RecordOfSprite(const ISprite* sprite) {
  for (const LinkRecord& record : TheEngineSwitches.links)
    if (FindSprite(record.sprite.c_str()) == sprite) return &record;
  // Reached when the links were cleared while an animation was still running; AfterLight then
  // starts no resting animation.
  return nullptr;
}

// After a hover (3) or unhover (4) animation: the resting animation (1 or 0), looping.
bool AfterLight(ISprite* sprite, int32_t resting) {
  sprite->endCallback = {};
  if (const LinkRecord* record = RecordOfSprite(sprite))
    if (const char* name = Animation(*record, resting)) PlayAnimation(sprite, name, kLoopPlay, 0);
  return true;
}
bool AfterHover(ISprite* sprite, double, void*) { return AfterLight(sprite, 1); }
bool AfterUnhover(ISprite* sprite, double, void*) { return AfterLight(sprite, 0); }

// After a click animation: the script's hold on it ends.
bool AfterClick(ISprite* sprite, double, void*) {
  sprite->endCallback = {};
  // Gives back the hold that SelectLink took for this sprite's click animation.
  --TheScenarioState.pendingWaits;
  TheEngineSwitches.hoveredLink = -1;
  return true;
}

// Hover (true) or unhover of every record sharing the code of `code`.
void LightLinks(int32_t code, bool hover) {
  const int32_t moving = hover ? 3 : 4;
  const int32_t resting = hover ? 1 : 0;
  for (const LinkRecord& record : TheEngineSwitches.links) {
    if (record.code != code) continue;
    if (CSprite* sprite = FindSprite(record.sprite.c_str())) {
      // The moving animation plays once and its end callback starts the resting loop; without a
      // moving animation the resting loop starts at once.
      if (const char* name = Animation(record, moving)) {
        PlayAnimation(sprite, name, kClickPlay, 0);
        sprite->endCallback = {hover ? AfterHover : AfterUnhover, nullptr};
      } else if (const char* rest = Animation(record, resting)) {
        PlayAnimation(sprite, rest, kLoopPlay, 0);
      }
    } else if (CLayer* layer = FindLayer(record.sprite.c_str())) {
      const float amplitude = hover ? 3.0f : 0.5f;
      layer->shake[0] = layer->shake[1] = amplitude;
    }
  }
}

bool Contains(const RECT& r, POINT p) {
  // The right and bottom edges are outside, so two rectangles that touch never both contain a
  // point.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The position is taken as the centre: a 200 x 100 layer at scale 0.5 and position (400, 300)
// covers (350, 275) to (450, 325).
RECT LayerRect(const CLayer* layer) {
  const float halfX = static_cast<float>(layer->size[0]) * layer->scale[0] / 2;
  const float halfY = static_cast<float>(layer->size[1]) * layer->scale[1] / 2;
  return RECT{
      static_cast<LONG>(layer->position[0] - halfX), static_cast<LONG>(layer->position[1] - halfY),
      static_cast<LONG>(layer->position[0] + halfX), static_cast<LONG>(layer->position[1] + halfY)};
}

// While `TrackLinkHover` runs: the pictures named "_" and a link's sprite name.
void UpdateCompanions(int32_t hovered) {
  const LinkRecord* record = Record(hovered);
  for (PictureEntry& entry : Pictures()) {
    if (entry.name.empty() || entry.name[0] != '_') continue;
    const bool hidden =
        record != nullptr && strcasecmp(entry.name.c_str() + 1, record->sprite.c_str()) == 0;
    std::vector<MotionRecord> fade{MakeMotion(kMotionPause, 0, 0, 2.0, 0),
                                   MakeValueMotion(kMotionOpacity, 0, 1.0)};
    if (CSprite* sprite = entry.sprite.get()) {
      if (hidden) {
        // Clears the alpha byte and keeps the colour: 0xFF804020 becomes 0x00804020.
        sprite->colour &= 0x00FFFFFF;
      } else {
        sprite->colour |= 0xFF000000;
        // Each call goes back to full alpha and a new queue, so the pause and the fade run through
        // only after TrackLinkHover is no longer being called.
        sprite->motions.clear();
        AttachSpriteMotions(fade, sprite, 0);
      }
    } else if (CLayer* layer = entry.layer) {
      if (hidden) {
        layer->colour &= 0x00FFFFFF;
      } else {
        layer->colour |= 0xFF000000;
        layer->motions.clear();
        AttachLayerMotions(fade, layer, 0);
      }
      layer->flags |= kPlaneAlphaChanged;
    }
  }
}

// The starting point of a keyboard move: the hovered sprite's position, or the pointer when
// nothing is hovered or the hovered link is a layer.
POINT ReferencePoint() {
  const EngineSwitches& s = TheEngineSwitches;
  if (const LinkRecord* record = Record(s.hoveredLink))
    if (const CSprite* sprite = FindSprite(record->sprite.c_str()))
      return POINT{static_cast<LONG>(sprite->x), static_cast<LONG>(sprite->y)};
  bool inClient = false;
  return ScenarioPointer(&inClient);
}

}  // namespace

// Pointer moves and cursor shapes in the link code go through these two function pointers, so
// replacing them redirects both.
LinkOutputs LinkOutput{PlaceClientPoint, SetShape};

// Leaves `point` unchanged when it returns false; a sprite is preferred to a layer of the same
// name.
bool LinkPoint(int32_t index, POINT* point) {
  const LinkRecord* record = Record(index);
  if (record == nullptr) return false;
  if (const CSprite* sprite = FindSprite(record->sprite.c_str())) {
    *point = POINT{static_cast<LONG>(sprite->x), static_cast<LONG>(sprite->y)};
    return true;
  }
  if (const CLayer* layer = FindLayer(record->sprite.c_str())) {
    *point = POINT{static_cast<LONG>(layer->position[0]), static_cast<LONG>(layer->position[1])};
    return true;
  }
  return false;
}

void StartLink(bool cancel, const char* sprite) {
  EngineSwitches& s = TheEngineSwitches;
  RequestThumbnail();
  TheCaptureState.captureAllowed = s[kPositionFrozen] == 0;
  if (IsReplaying()) {
    // Without a recorded answer the index stays 0 and "Code" keeps its value, so the links are
    // cleared as after a choice.
    int32_t index = 0;
    if (const RecordedAnswer* answer = TakeRecordedAnswer()) {
      index = answer->index;
      SetScriptVar("Code", answer->code);
    } else {
      LogPrintf("Script Loading Error. startlink");
    }
    // A recorded cancel keeps the links, as the cancel branch of SelectLink does.
    if (!(cancel && index < 0)) s.links.clear();
    s.linkWait = 0;
    s.linkCancellable = 0;
    s.hoveredLink = -1;
    return;
  }
  TheMessageState.textShown = false;
  TheMessageState.windowFade = 0.0f;
  UpdateMessagePlanes();
  ShowClickWaitCursor(false);
  ++TheScenarioState.pendingWaits;
  // Must see the press that came before this wait, so that the second half of a double click does
  // not choose a link at once.
  linkOpeningClick.WatchRecentPress(lastPressButton, lastPressAt);
  LinkOutput.setCursorShape(1);
  if (Settings.CursorAutoMove != 0 && sprite != nullptr && *sprite != '\0') {
    if (const CSprite* found = FindSprite(sprite))
      LinkOutput.placePointer(POINT{static_cast<LONG>(found->x), static_cast<LONG>(found->y)});
  }
  s.linkWait = 1;
  s.linkCancellable = cancel ? 1 : 0;
  s.hoveredLink = -1;
}

void TrackLinkHover(POINT pointer) {
  EngineSwitches& s = TheEngineSwitches;
  bool inClient = false;
  const POINT p = IsMainWindowActive() ? pointer : ScenarioPointer(&inClient);
  int32_t hit = -1;
  int64_t best = kFarAway;
  for (size_t i = 0; i < s.links.size(); ++i) {
    const LinkRecord& record = s.links[i];
    if (const CSprite* sprite = FindSprite(record.sprite.c_str())) {
      if (!Contains(sprite->bounds, p)) continue;
      const int64_t dx = int64_t{p.x} - static_cast<int64_t>(sprite->x);
      const int64_t dy = int64_t{p.y} - static_cast<int64_t>(sprite->y);
      // Squared distance is enough for comparing; where sprites overlap, the one whose position is
      // closer to the pointer wins.
      const int64_t distance = dx * dx + dy * dy;
      if (distance < best) {
        hit = static_cast<int32_t>(i);
        best = distance;
      }
    } else if (const CLayer* layer = FindLayer(record.sprite.c_str())) {
      // Layers have no distance test, so a layer under the pointer takes the hit from the records
      // before it.
      if (Contains(LayerRect(layer), p)) hit = static_cast<int32_t>(i);
    }
  }
  const LinkRecord* old = Record(s.hoveredLink);
  const LinkRecord* now = Record(hit);
  // Codes are compared, not indexes: moving from record 0 to record 1 when both have code 5
  // restarts no animation. UnhoverLink reads hoveredLink, so it must run before the new index is
  // stored below.
  if (old != nullptr && hit != s.hoveredLink && (now == nullptr || now->code != old->code))
    UnhoverLink();
  if (now != nullptr && (old == nullptr || old->code != now->code)) {
    HoverLink(hit);
    LinkOutput.setCursorShape(2);
  }
  s.hoveredLink = hit;
  UpdateCompanions(hit);
}

void HoverLink(int32_t index) {
  if (const LinkRecord* record = Record(index)) LightLinks(record->code, true);
}

void UnhoverLink() {
  if (const LinkRecord* record = Record(TheEngineSwitches.hoveredLink))
    LightLinks(record->code, false);
}

void SelectLink(int32_t index) {
  EngineSwitches& s = TheEngineSwitches;
  if (index < 0 && s.linkCancellable != 0) {
    UnhoverLink();
    s.hoveredLink = -1;
    s.linkWait = 0;
    s.linkCancellable = 0;
    PlayScenarioSe("se002");
    SetScriptVar("Code", index);
  } else {
    // Points into `links`, which may therefore be cleared only after the loop.
    const LinkRecord* chosen = Record(index);
    for (size_t i = 0; i < s.links.size(); ++i) {
      const LinkRecord& record = s.links[i];
      if (CSprite* sprite = FindSprite(record.sprite.c_str())) {
        // Drops a pending hover callback, which would otherwise replace the click animation with a
        // resting loop.
        sprite->endCallback = {};
        const char* click = Animation(record, 2);
        if (chosen != nullptr && record.code == chosen->code && click != nullptr) {
          PlayAnimation(sprite, click, kClickPlay, 0);
          // One hold for each click animation. With two such sprites the count goes from
          // StartLink's 1 to 3, drops to 2 below, and reaches 0 when both animations have ended.
          ++TheScenarioState.pendingWaits;
          sprite->endCallback = {AfterClick, nullptr};
        }
      } else if (CLayer* layer = FindLayer(record.sprite.c_str())) {
        layer->shake[0] = layer->shake[1] = 0.5f;
      }
      if (static_cast<int32_t>(i) == index) SetScriptVar("Code", record.code);
    }
    s.links.clear();
    --TheScenarioState.pendingWaits;
    s.linkWait = 0;
    s.linkCancellable = 0;
    s.hoveredLink = -1;
    LinkOutput.setCursorShape(0);
    PlayScenarioSe("se001");
  }
  // StartLink reads back the same pair, index and "Code", in a replay.
  if (!IsReplaying()) RecordAnswer(index, GetScriptVar("Code"));
}

bool RestOfLinkOpeningDoubleClick(int32_t button) {
  // Stored on each call, whether or not the press is dropped, because a later StartLink compares
  // against it.
  lastPressButton = button;
  lastPressAt = menu2::MenuInputClock();
  return linkOpeningClick.Takes(button);
}

void MoveToNearestLink(uint32_t key) {
  const EngineSwitches& s = TheEngineSwitches;
  const POINT reference = ReferencePoint();
  int32_t winner = -1;
  int64_t bestScore = 0;
  for (size_t i = 0; i < s.links.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    if (index == s.hoveredLink) continue;
    POINT point{};
    if (!LinkPoint(index, &point)) continue;
    const int64_t dx = int64_t{point.x} - reference.x;
    const int64_t dy = int64_t{point.y} - reference.y;
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    bool candidate = false;
    switch (key) {
      // Each direction covers a quarter of the plane, diagonals included. From (100, 100),
      // VK_RIGHT accepts (200, 150) but not (140, 160), which lies more below than to the right.
      case VK_LEFT: candidate = dx < 0 && ay <= ax; break;
      case VK_RIGHT: candidate = dx > 0 && ay <= ax; break;
      case VK_UP: candidate = dy < 0 && ax <= ay; break;
      case VK_DOWN: candidate = dy > 0 && ax <= ay; break;
      default: return;
    }
    if (!candidate) continue;
    const int64_t score = ax + ay;
    // The smallest sum of horizontal and vertical distance wins; on a tie the earlier record
    // stays.
    if (winner < 0 || score < bestScore) {
      winner = index;
      bestScore = score;
    }
  }
  POINT target{};
  if (winner < 0 || !LinkPoint(winner, &target)) return;
  LinkOutput.placePointer(target);
  LinkOutput.setCursorShape(2);
}
