// The title's keyboard cursor and the pad, wheel and extra buttons turned into key messages.
#include "scenario/title_cursor.h"

#include <cstdlib>
#include <optional>

#include "core/launch_settings.h"
#include "core/shell_state.h"
#include "media/input/input.h"
#include "platform/win32/cursor.h"
#include "platform/win32/messages.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "scenario/key_repeat.h"
#include "scenario/scenario_input.h"

namespace {

// Works on the title's hot spots and on input polled once per update, and talks to the window
// through posted messages. BuildTitleHotSpots fills the list from the laid-out items and links the
// spots; OnKey then turns a key into a pointer move, a click or both, using those links. The
// cursor keeps no selection of its own: the pointer position passed in decides which spot an arrow
// key starts from. PadToKeys is a separate path that posts key-down messages to the main window
// and shares two repeat timers with ResetPadToKeys.
constexpr int32_t kPickPageUp = 1001;
constexpr int32_t kPickPageDown = 1002;
constexpr WPARAM kTitleCursorSystemMenuCommand = 40102;
constexpr size_t kDecideKey = 4;  // indexes of `CCursor::keys` after the four directions
constexpr size_t kCancelKey = 5;

// The right and bottom edges are outside, so of two items that share an edge only one contains a
// point on it. MoveTo relies on this when it aims one pixel above the bottom.
bool TitleCursorContains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// Unsigned: a pointer reported as nowhere (INT_MIN) is still farther than anything on screen.
uint64_t SquaredDistance(POINT a, POINT b) {
  // Widened before subtracting, since INT_MIN minus an on-screen coordinate overflows 32 bits.
  // With both axes at INT_MIN each square is about 2^62 and the sum about 2^63, which int64_t
  // could not hold.
  const auto dx = static_cast<uint64_t>(std::llabs(int64_t{a.x} - b.x));
  const auto dy = static_cast<uint64_t>(std::llabs(int64_t{a.y} - b.y));
  return dx * dx + dy * dy;
}

// Whether `to` lies strictly in the direction from `from`.
bool LiesToward(POINT from, POINT to, int32_t direction) {
  switch (direction) {
    case kTitleLeft: return to.x < from.x;
    case kTitleUp: return to.y < from.y;
    case kTitleRight: return to.x > from.x;
    default: return to.y > from.y;
  }
}

// Whether the two rectangles overlap across the direction of travel.
bool OverlapAcross(const RECT& a, const RECT& p, int32_t direction) {
  // Touching edges count as overlap here, unlike in TitleCursorContains: spans 100..200 and
  // 200..300 overlap.
  if (direction == kTitleUp || direction == kTitleDown)
    return p.right >= a.left && a.right >= p.left;
  return p.bottom >= a.top && a.bottom >= p.top;
}

// The index of the candidate nearest to `from` (the first wins ties), if any.
template <typename Accept>
std::optional<int32_t> Nearest(const std::vector<TitleHotSpot>& spots, POINT from, Accept accept) {
  std::optional<int32_t> best;
  uint64_t bestDistance = 0;
  for (size_t i = 0; i < spots.size(); ++i) {
    if (!accept(spots[i], static_cast<int32_t>(i))) continue;
    const uint64_t distance = SquaredDistance(from, spots[i].hot);
    // An empty `best` marks that nothing was accepted yet, because a `bestDistance` of 0 is also a
    // real distance.
    if (best && distance >= bestDistance) continue;
    best = static_cast<int32_t>(i);
    bestDistance = distance;
  }
  return best;
}

// Makes two passes, so that an item in the same row or column beats a nearer one off to the side.
// Going right from a spot at (100,100) spanning y 80..120, a spot at (400,110) in that band wins
// with 90100 over one at (220,200) spanning y 180..220 with 24400.
int32_t Neighbour(const std::vector<TitleHotSpot>& spots, int32_t a, int32_t direction) {
  const TitleHotSpot& from = spots[static_cast<size_t>(a)];
  const auto inDirection = [&](const TitleHotSpot& p, int32_t index) {
    return index != a && LiesToward(from.hot, p.hot, direction);
  };
  if (const auto overlapping = Nearest(spots, from.hot, [&](const TitleHotSpot& p, int32_t index) {
        return inDirection(p, index) && OverlapAcross(from.rect, p.rect, direction);
      }))
    return *overlapping;
  // With nothing in that direction the spot is its own neighbour, so the cursor stops at the edge
  // instead of wrapping round.
  return Nearest(spots, from.hot, inDirection).value_or(a);
}

// Relies on the first four entries of `keys` standing in TitleDirection order, because the index
// found is returned as the direction.
std::optional<int32_t> DirectionOf(const int32_t (&keys)[6], int32_t key) {
  for (int32_t direction = kTitleLeft; direction <= kTitleDown; ++direction) {
    if (keys[direction] == key) return direction;
  }
  return std::nullopt;
}

}  // namespace

// The messages carry 0 for the position. When OnKey handles a shortcut, MoveTo has posted its move
// first, so the move leaves the queue before the click.
bool CCursor::Click(HWND window) {
  PostMessageA(window, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(window, WM_LBUTTONUP, 0, 0);
  return true;
}

bool CCursor::RightClick(HWND window) {
  PostMessageA(window, WM_RBUTTONDOWN, 0, 0);
  PostMessageA(window, WM_RBUTTONUP, 0, 0);
  return true;
}

bool CCursor::MoveTo(HWND window, int32_t, const RECT& rect) {
  // One above the bottom edge is still inside the half-open rectangle, so the next arrow key finds
  // this spot again: (100,50)-(300,90) gives (200,89).
  const POINT client{(rect.left + rect.right) / 2, rect.bottom - 1};
  // SetCursorPos wants screen coordinates while the posted move carries client ones, so both
  // points are kept.
  POINT screen = client;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  PostMessageA(window, WM_MOUSEMOVE, 0,
               MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
  return true;
}

// Reads only positions and rectangles, so the order in which links are filled does not matter. The
// links are indexes into `hotSpots`, so any change to the list or its rectangles calls for a new
// run.
void CCursor::ComputeNeighbours() {
  for (size_t a = 0; a < hotSpots.size(); ++a) {
    for (int32_t direction = kTitleLeft; direction <= kTitleDown; ++direction)
      hotSpots[a].neighbours[direction] = Neighbour(hotSpots, static_cast<int32_t>(a), direction);
  }
}

// Serves a pointer that rests on no hot spot: the nearest spot ahead in the direction pressed, or
// failing that the nearest one anywhere.
int32_t CCursor::TargetFromPointer(POINT pointer, int32_t direction) const {
  const auto ahead = Nearest(hotSpots, pointer, [&](const TitleHotSpot& p, int32_t) {
    return LiesToward(pointer, p.hot, direction) && !TitleCursorContains(p.rect, pointer);
  });
  if (ahead) return *ahead;
  // Accepting everything gives a result for any list that is not empty, and OnKey has already
  // turned away an empty one.
  return *Nearest(hotSpots, pointer, [](const TitleHotSpot&, int32_t) { return true; });
}

bool CCursor::OnKey(HWND window, POINT pointer, int32_t key) {
  if (hotSpots.empty()) return false;
  for (const TitleHotSpot& spot : hotSpots) {
    // Shortcuts are tried before the cursor's own keys, so a spot can take over one of them. The
    // test for 0 keeps spots without a shortcut from answering a key code of 0.
    if (spot.shortcut == 0 || spot.shortcut != key) continue;
    // The click follows only if MoveTo reports true, which matters to an override that refuses the
    // move.
    return MoveTo(window, key, spot.rect) && Click(window);
  }
  if (key == keys[kDecideKey]) return Click(window);
  if (key == keys[kCancelKey]) return RightClick(window);
  const std::optional<int32_t> direction = DirectionOf(keys, key);
  if (!direction) return false;

  // Stays -1 when the pointer is on no spot. That differs from kNeighbourUnknown, which is
  // positive and would otherwise pass for an index below.
  int32_t target = -1;
  for (const TitleHotSpot& spot : hotSpots) {
    if (!TitleCursorContains(spot.rect, pointer)) continue;
    target = spot.neighbours[*direction];
    // Where rectangles overlap, the earliest spot in the list counts as the one under the pointer.
    break;
  }
  // Neighbours are worked out once the items are laid out; one not worked out stays put.
  if (target == kNeighbourUnknown) return false;
  if (target < 0) target = TargetFromPointer(pointer, *direction);
  return MoveTo(window, key, hotSpots[static_cast<size_t>(target)].rect);
}

void BuildTitleHotSpots(CCursor& cursor, std::span<const TitleItemPlace> items) {
  cursor.hotSpots.clear();
  for (const TitleItemPlace& item : items) {
    // Skipped items leave no gap, so a hot spot index is not an item index: pick values 5, -1, 7
    // give hot spots 0 and 1.
    if (item.pickValue == -1) continue;
    const RECT& r = item.screenRect;
    const int32_t shortcut = item.pickValue == kPickPageUp     ? VK_PRIOR
                             : item.pickValue == kPickPageDown ? VK_NEXT
                                                               : 0;
    cursor.hotSpots.push_back({{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, r, shortcut});
  }
  // Has to wait for the full list, since a neighbour may come later than the spot that points to
  // it.
  cursor.ComputeNeighbours();
}

int32_t TitleCursorKey(WPARAM virtualKey) {
  return virtualKey == VK_APPS ? VK_ESCAPE : static_cast<int32_t>(virtualKey);
}

namespace {

struct PadRepeats {
  KeyRepeat horizontal;
  KeyRepeat vertical;
};

PadRepeats& ThePadRepeats() {
  static PadRepeats repeats;
  return repeats;
}

bool PadPresent() { return TheDIApplication != nullptr && TheDIApplication->padDevice != nullptr; }

// -1 at the band's low end or beyond, +1 at its high end or beyond, else 0.
int32_t StickDirection(int32_t axis) {
  // Without a pad the direction is 0, which the repeat timers receive as a centred stick.
  if (!PadPresent()) return 0;
  const int32_t band = StickThreshold();
  return axis <= -band ? -1 : axis >= band ? 1 : 0;
}

// A wheel step forward is up (-1), backward down (+1); 0 without a usable wheel.
int32_t WheelDirection() {
  if (LaunchSettings.WheelEnable == 0 || TheDIApplication == nullptr ||
      TheDIApplication->wheelGranularity <= 0)
    return 0;
  const int32_t travel = WheelTravel();
  return travel > 0 ? -1 : travel < 0 ? 1 : 0;
}

void PostKey(WPARAM key) { PostMessageA(MainWindow, WM_KEYDOWN, key, 0); }

void PostPressedButtons() {
  // Buttons that share a key are joined in one test, so pressing two of them in the same poll
  // posts a single message.
  if (ScenarioPadPressed(0) || ScenarioPadPressed(3)) PostKey(VK_RETURN);
  if (ScenarioPadPressed(1) || ScenarioPadPressed(2)) PostKey(VK_ESCAPE);
  if (ScenarioMousePressed(3) || ScenarioPadPressed(4) || ScenarioPadPressed(6)) PostKey(VK_PRIOR);
  if (ScenarioMousePressed(4) || ScenarioPadPressed(5) || ScenarioPadPressed(7)) PostKey(VK_NEXT);
  if (ScenarioPadPressed(8) || ScenarioPadPressed(9))
    PostMessageA(MainWindow, WM_COMMAND, kTitleCursorSystemMenuCommand, 0);
}

}  // namespace

void PadToKeys(double step) {
  PadRepeats& repeats = ThePadRepeats();
  int32_t horizontal = repeats.horizontal.Step(step, StickDirection(StickX()));
  int32_t vertical = 0;
  if (const int32_t wheel = WheelDirection(); wheel != 0) {
    repeats.vertical.Step(step, 0);  // every wheel step counts, with no repeat delay
    vertical = wheel;
  } else {
    vertical = repeats.vertical.Step(step, StickDirection(StickY()));
  }
  // A diagonal posts one arrow at most: the axis pushed further wins and a tie goes to the
  // horizontal. With x -700 and y 500 only VK_LEFT is posted.
  if (horizontal != 0 && vertical != 0) {
    if (std::abs(int64_t{StickX()}) < std::abs(int64_t{StickY()})) {
      horizontal = 0;
    } else {
      vertical = 0;
    }
  }
  if (horizontal != 0) PostKey(horizontal < 0 ? VK_LEFT : VK_RIGHT);
  if (vertical != 0) PostKey(vertical < 0 ? VK_UP : VK_DOWN);
  PostPressedButtons();
}

void ResetPadToKeys() { ThePadRepeats() = {}; }
