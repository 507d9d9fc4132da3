// The backlog window's record, shared by its input logic, its scroll bar and its drawing: the view
// over the history, the cursor, the scroll bar parts, the planes and voice marks it draws, and the
// older 2D windows it hid.
#pragma once

#include <array>
#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/types.h"
#include "scenario/backlog_entries.h"
#include "scenario/sprite_instance.h"

class D3DPlane;
class D3DTexture;
struct UiWindow;

inline constexpr int32_t kBacklogSlotCount = 4;
inline constexpr double kBacklogFadeSeconds = 0.2;
// A plane's last built factor before its first build: no factor equals it.
inline constexpr double kBacklogUnbuilt = DBL_MAX;

struct PlaneRelease {
  void operator()(D3DPlane* plane) const;
};
using PlaneRef = std::unique_ptr<D3DPlane, PlaneRelease>;
using SpriteRef = std::unique_ptr<ISprite>;

// A new named plane; empty when it cannot be made.
PlaneRef MakeBacklogPlane(const char* name);
// Gives the plane one quad over the screen rectangle in the colour, showing the texels of the
// plane's texture (none: untextured); false when the quad cannot be made.
bool ShapeBacklogQuad(D3DPlane* plane, const RECT& screen, D3DCOLOR colour,
                      const RECT* texels = nullptr);

// The up or down button of the scroll bar.
struct BacklogButton {
  bool shown = false;
  PlaneRef plane;
  RECT rect{};
};

// The scroll bar's thumb: where it sits on its track, and the drag that moves it.
struct BacklogThumb {
  bool shown = false;
  PlaneRef topCap, body, bottomCap;
  RECT rect{};         // the whole thumb, caps included
  int32_t value = -1;  // the scroll index shown
  int32_t count = 0;   // scroll steps: history size - 4
  int32_t trackTop = 0;
  int32_t trackLength = 0;
  int32_t dragOrigin = INT_MAX;  // the thumb's y when the drag began; INT_MAX: not dragging
  int32_t dragStartY = 0;        // the pointer's y then
  int32_t dragOffset = 0;
};

struct BacklogWindow {
  size_t position = 0;  // the history index shown in slot 0
  std::array<const BacklogEntry*, kBacklogSlotCount> slots{};
  std::array<SpriteRef, kBacklogSlotCount> voiceMarks;
  BacklogButton up, down;
  BacklogThumb thumb;
  int32_t heldPart = 0;  // the scroll bar part the left button went down on; 0 none
  int32_t cursor = -1;
  PlaneRef backPlane, highlightPlane;
  double backFactor = kBacklogUnbuilt, highlightFactor = kBacklogUnbuilt;
  double slide = DBL_MAX;  // the text's last slide offset
  POINT lastPointer{INT_MAX, INT_MAX};
  std::vector<UiWindow*> hiddenWindows;
  double fade = 0.0;
  bool open = true;
  bool textWasShown = false;
  bool cursorWasShown = false;

  // f: 0 closed to 1 open, as the fade runs.
  double Factor() const;
};

// The open or closing window; empty when there is none.
extern std::optional<BacklogWindow> TheBacklogWindow;

// Whether the page has a voice that would be heard now (the window usable, voices on, a voice
// of a group with a volume).
bool PageHasAudibleVoice(const BacklogEntry& page);
