// The message window's frame: the default layout and the anchor points of the window sprite, the
// window sprite and its eight buttons sharing one resource, the button rectangles and the bar's
// side, the auto-hide slide, the alphas, the background plane and the face plane's slide.
#include "scenario/message_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/resource_generation.h"
#include "media/planes/d3d_plane.h"
#include "menu2/ui_pointer.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"
#include "scenario/backlog.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_style.h"
#include "scenario/message_state.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_movie.h"
#include "scenario/sprite_draw.h"
#include "scenario/sprite_player.h"

namespace {

// Builds the message window from one sprite file and moves it with the page. LayoutMessageWindow
// makes the window sprite, its button copies and the layout; EnsureButtonRects measures the
// buttons, and PlaceButtons slides them by `buttonShowRatio`, which UpdateWindowAutoHide changes.
// The sprites and the face plane take their alpha from FadeShare. Sprites, rectangles and layout
// live in TheMessageWindow, while the background plane is held here and forgotten when the
// resource generation changes. After ReleaseMessageWindow the next layout call builds everything
// again.
constexpr const char* kButtonPrefixes[kWindowButtonCount] = {"SKIP", "AUTO",  "LOG",  "MENU",
                                                             "SAVE", "QSAVE", "LOAD", "QLOAD"};
// Indexed by button state; states 2 and 3 share one animation.
constexpr const char* kStateWords[4] = {"ENABLE", "OVER", "DOWN", "DOWN"};
constexpr const char* kDefaultWindowSprite = "message";
constexpr const char* kDefaultBackground = "MsgBack.png";
constexpr double kSlideSeconds = 0.2;
constexpr double kFadeSeconds = 0.2;

// Whether "message" is in the sprite folder: 0 not tested yet, 1 yes, -1 no.
int defaultSpriteFound = 0;

D3DPlane* backgroundPlane = nullptr;
// Set before the load, so a picture that cannot be loaded is not tried again on every call.
bool backgroundTried = false;
// The resource generation the background plane was made (or tried) in.
uint32_t backgroundMadeIn = 0;
// The background plane's user value for the picture layer's plane callback.
constexpr uintptr_t kBackgroundPlaneRole = 5;

// The device's teardown releases every plane: the background plane it took is forgotten here, and
// a later device tries the picture again.
void ForgetTornDownBackground() {
  if (backgroundMadeIn == ResourceGeneration()) return;
  // Dropped without Release, because the teardown has already given up the reference this pointer
  // stood for.
  backgroundPlane = nullptr;
  backgroundTried = false;
  backgroundMadeIn = ResourceGeneration();
}

void MessageWindowPlaceClientPoint(POINT point) {
  // SetCursorPos takes screen coordinates, so the client point is converted first.
  ClientToScreen(MainWindow, &point);
  SetCursorPos(point.x, point.y);
}

bool DefaultSpriteExists() {
  // Either answer is kept once found, so the folder is searched a single time.
  if (defaultSpriteFound == 0) {
    const char* path = BuildPath(PathKey::kSprite, kDefaultWindowSprite);
    defaultSpriteFound = path != nullptr && FileExists(nullptr, path, nullptr) ? 1 : -1;
  }
  return defaultSpriteFound > 0;
}

// The first `_frame` name ("*": none), else "message" when it exists; empty when there is none.
std::string WindowSpriteFile() {
  const std::string& chosen = MessageFrameSprite();
  if (!chosen.empty()) return chosen == "*" ? std::string() : chosen;
  return DefaultSpriteExists() ? kDefaultWindowSprite : std::string();
}

void SetDefaultLayout(MessageWindowLayout& layout, const WindowMeasures& m) {
  // Left edge of a block 30 characters wide, centred on the back buffer: W 1280 and H 22 give 310,
  // which puts the cursor at 310 + 682 = 992, one character past the block.
  const int32_t c = (m.W - 30 * m.H) / 2;
  layout.cursorX = c + 31 * m.H;
  layout.cursorY = static_cast<int32_t>(m.Ry - m.L / 2.0 + 2.0 * m.s);
  layout.textX = layout.nameX = c;
  // The text starts three and a half line advances above the letterbox bottom: with Ry 720 and L
  // 30, at 720 - 15 - 90 = 615.
  layout.textY = m.Ry - m.L / 2 - 3 * m.L;
  layout.nameY = layout.textY + m.H / 2 - m.L;
  layout.nameCentered = false;
}

void ResetCaches(MessageWindowState& w) {
  w.rectsComputed = false;
  w.buttonRects.fill(RECT{});
  w.buttonUnion = RECT{};
  // Side 0 means not known: PlaceButtons then shifts nothing and UpdateWindowAutoHide leaves the
  // ratio alone.
  w.barSide = 0;
  w.autoHideZone = RECT{};
}

void PlaceInstance(ISprite* sprite, const WindowMeasures& m, float x, float y) {
  sprite->scaleX = sprite->scaleY = static_cast<float>(m.s);
  // At scale 1 texels fall on whole pixels and point sampling keeps them sharp; other scales need
  // the smoothing.
  sprite->textureFilter = m.s == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  sprite->x = x;
  sprite->y = y;
}

int32_t Scaled(int16_t value, double s) { return static_cast<int32_t>(value * s); }

void ApplyAnchorPoints(MessageWindowLayout& layout, const ISprite* window,
                       const WindowMeasures& m) {
  // Each anchor point replaces just its own part of the default layout, so a sprite without one
  // keeps the default there. Heights count from the letterbox bottom: y -100 at scale 1.5 with Ry
  // 720 gives 570.
  if (const auto p = GetSpriteAnchorPoint(window, 0)) {
    layout.cursorX = Scaled(p->x, m.s) + m.Lx;
    layout.cursorY = Scaled(p->y, m.s) + m.Ry;
  }
  if (const auto p = GetSpriteAnchorPoint(window, 1)) {
    layout.nameX = Scaled(p->x, m.s);
    layout.nameY = Scaled(p->y, m.s) + m.Ry - m.H / 2;
  }
  if (const auto p = GetSpriteAnchorPoint(window, 2)) {
    layout.textX = Scaled(p->x, m.s);
    layout.textY = Scaled(p->y, m.s) + m.Ry;
  }
  if (const auto p = GetSpriteAnchorPoint(window, 3)) {
    layout.backX = Scaled(p->x, m.s) + m.Lx;
    layout.backY = Scaled(p->y, m.s) + m.Ry;
  }
}

// A copy of the window sprite sharing its resource, which it counts.
ISprite* MakeButton(const ISprite* window) {
  auto* button = new ISprite();
  *button = *window;
  ++button->resource->references;
  return button;
}

// The zone in which the pointer brings the bar in: the bar's rectangles grown by 16 x s, across the
// bar reaching the screen edge it lies near, along it the whole screen.
RECT AutoHideZone(const MessageWindowState& w, const WindowMeasures& m) {
  const RECT& u = w.buttonUnion;
  const auto grow = static_cast<LONG>(16 * m.s);
  const double near = 32 * m.s;
  RECT zone{u.left - grow, u.top - grow, u.right + grow, u.bottom + grow};
  if (w.barSide > 0) {
    zone.left = 0;
    zone.right = m.W;
    // For a bar above with its top at 20 and scale 1, growing gives 4, and as 20 is within 32 the
    // zone reaches up to 0. Without this the pointer could rest at the screen edge outside the
    // zone.
    if (w.barSide == kBarAbove && u.top <= near) zone.top = 0;
    if (w.barSide == kBarBelow && m.screenHeight - u.bottom <= near) zone.bottom = m.screenHeight;
  } else {
    zone.top = 0;
    zone.bottom = m.screenHeight;
    if (w.barSide == kBarLeft && u.left <= near) zone.left = 0;
    if (w.barSide == kBarRight && m.W - u.right <= near) zone.right = m.W;
  }
  return zone;
}

// The window's alpha factor and the fade share f: the text fades in as it is shown and out as it
// is hidden.
double FadeShare() {
  const MessageState& m = TheMessageState;
  // The result is the hidden share, 0 when fully shown and 1 when fully hidden. With 0.05 s left
  // it is 0.25 while showing and 0.75 while hiding.
  const double fade = m.windowFade / kFadeSeconds;
  return m.textShown ? fade : 1.0 - fade;
}

uint32_t MessageWindowWithAlpha(uint32_t colour, int32_t alpha) {
  // Clamped while still signed, so a negative alpha becomes 0 instead of wrapping to a large
  // value.
  return (colour & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

}  // namespace

// Sounds and pointer moves go through these replaceable entries instead of direct calls.
MessageWindowOutputs MessageWindowOutput{PlayScenarioSe, MessageWindowPlaceClientPoint};

WindowMeasures CurrentWindowMeasures() {
  WindowMeasures m;
  m.s = CanvasScale;
  // The same formulas as GetTextFontSizeBase and GetTextHeightBase, so the two places must change
  // together or window and text sizes drift apart. UiScale 20 gives H 22 and L 30.
  m.H = static_cast<int32_t>(1.1 * UiScale);
  m.L = static_cast<int32_t>(1.4 * m.H);
  // Before the application object exists, the settings it would be created from supply the size.
  const D3DPRESENT_PARAMETERS& present =
      TheD3DApplication != nullptr ? TheD3DApplication->presentParameters : PresentSettings;
  m.W = static_cast<int32_t>(present.BackBufferWidth);
  m.screenHeight = static_cast<int32_t>(present.BackBufferHeight);
  m.Lx = LetterboxRect.left;
  m.Ry = LetterboxRect.bottom;
  return m;
}

bool PageTextShown() {
  const MessageState& m = TheMessageState;
  // The fade must have reached exactly 0, so a window still fading in does not count as shown.
  // ShowPage sets it to 0 and thus shows its page at once.
  return m.textShown && MessageRenderTarget() != nullptr && m.lineCount > 0 && m.windowFade == 0.0f;
}

bool WindowClickable() { return PageTextShown() && !IsScenarioMoviePlaying() && !IsBacklogOpen(); }

// A window that is already up returns true at once. When there is no sprite the result is false,
// but the layout is filled in all the same, so text still has an origin.
bool LayoutMessageWindow() {
  MessageWindowState& w = TheMessageWindow;
  if (w.windowSprite != nullptr) return true;
  const WindowMeasures m = CurrentWindowMeasures();
  // Read before the defaults fill `textY`, because the anchor points at the end apply only to a
  // layout made in this call. A layout that was already set keeps its values when the sprites are
  // rebuilt.
  const bool laidOut = w.layout.textY != 0;
  if (!laidOut) SetDefaultLayout(w.layout, m);
  ResetCaches(w);
  const std::string file = WindowSpriteFile();
  if (file.empty()) return false;
  w.windowSprite = CreateSprite(file.c_str());
  if (w.windowSprite == nullptr) return false;
  PlayAnimation(w.windowSprite, "FRAME", kSpritePlaying, 0.0);
  for (int32_t i = 0; i < kWindowButtonCount; ++i) {
    w.buttonSprites[static_cast<size_t>(i)] = MakeButton(w.windowSprite);
    const WindowButton look = w.buttons[static_cast<size_t>(i)];
    // Storing -1 first makes a saved state of 0 or more count as a change; otherwise SetButtonLook
    // would return early and the new sprite would never start its animation.
    w.buttons[static_cast<size_t>(i)] = WindowButton{-1, look.enabled};
    SetButtonLook(i, look.state, look.enabled);
  }
  const auto x = static_cast<float>(m.Lx), y = static_cast<float>(m.Ry);
  PlaceInstance(w.windowSprite, m, x, y);
  for (ISprite* button : w.buttonSprites) PlaceInstance(button, m, x, y);
  // Measured after the sprites are placed but before PlaceButtons slides them, so the rectangles
  // describe the bar fully shown.
  EnsureButtonRects();
  PlaceButtons();
  if (!laidOut) ApplyAnchorPoints(w.layout, w.windowSprite, m);
  return true;
}

void ReleaseMessageWindow() {
  MessageWindowState& w = TheMessageWindow;
  delete w.windowSprite;
  w.windowSprite = nullptr;
  for (ISprite*& button : w.buttonSprites) {
    delete button;
    button = nullptr;
  }
  ResetCaches(w);
  // Has to come before the Release below: a plane lost with the device would otherwise be released
  // a second time.
  ForgetTornDownBackground();
  if (backgroundPlane != nullptr) backgroundPlane->Release();
  backgroundPlane = nullptr;
  // Lets the next EnsureWindowBackgroundPlane load again, which a changed picture name from
  // SetMessageFrame relies on.
  backgroundTried = false;
}

// `index` must be a valid button number, as it is not checked. An unchanged look returns early, so
// a running animation is not restarted.
void SetButtonLook(int32_t index, int32_t state, bool enabled) {
  MessageWindowState& w = TheMessageWindow;
  WindowButton& button = w.buttons[static_cast<size_t>(index)];
  if (button.state == state && button.enabled == enabled) return;
  const bool entersOver = state == kButtonOver && button.state != kButtonOver;
  button.state = state;
  button.enabled = enabled;
  ISprite* sprite = w.buttonSprites[static_cast<size_t>(index)];
  // Without sprites the look is still recorded, and LayoutMessageWindow applies it once they
  // exist.
  if (sprite == nullptr) return;
  // Index 1 in state 1 gives "AUTO_OVER" when enabled and "AUTO_DISABLE" when not, whatever the
  // state.
  const std::string name = std::string(kButtonPrefixes[index]) + "_" +
                           (enabled ? kStateWords[std::clamp(state, 0, 3)] : "DISABLE");
  PlayAnimation(sprite, name.c_str(), kSpritePlaying, 0.0);
  // Sounds only on the change into the over state, and stays silent during skip mode and for the
  // auto button while auto mode is on.
  if (entersOver && enabled && !w.skipActive && !(index == kAutoButton && w.autoMode))
    MessageWindowOutput.playSound("se004");
}

void EnsureButtonRects() {
  MessageWindowState& w = TheMessageWindow;
  if (w.rectsComputed || w.windowSprite == nullptr) return;
  // Set even if no button proves to have a size, so measuring happens once until ResetCaches
  // clears the flag.
  w.rectsComputed = true;
  bool any = false;
  RECT u{};
  for (size_t i = 0; i < w.buttonSprites.size(); ++i) {
    ISprite* sprite = w.buttonSprites[i];
    RECT r = sprite->bounds;
    if (!(r.left < r.right || r.top < r.bottom)) {
      // Not drawn yet: drawn once unseen to learn its bounds.
      const uint32_t colour = sprite->colour;
      sprite->colour = MessageWindowWithAlpha(colour, 0);
      DrawSprite(sprite, false);
      sprite->colour = colour;
      r = sprite->bounds;
    }
    const bool valid = r.left < r.right || r.top < r.bottom;
    w.buttonRects[i] = valid ? r : RECT{};
    // A button without a size is left out, since its empty rectangle would stretch the union to
    // the screen origin.
    if (!valid) continue;
    u = any ? RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                   std::max(u.bottom, r.bottom)}
            : r;
    any = true;
  }
  w.buttonUnion = u;
  if (!any) return;
  const WindowMeasures m = CurrentWindowMeasures();
  // A bar taller than wide lies left or right by its centre against the middle of the screen.
  // Otherwise it is above or below, split one line advance under the text origin: with `textY` 615
  // and L 30, a centre at 600 is above and one at 700 below.
  if (u.right - u.left < u.bottom - u.top)
    w.barSide = (u.left + u.right) / 2 >= m.W / 2 ? kBarRight : kBarLeft;
  else
    w.barSide = (u.top + u.bottom) / 2 < w.layout.textY + m.L ? kBarAbove : kBarBelow;
}

bool ButtonRectValid(int32_t index) {
  const RECT& r = TheMessageWindow.buttonRects[static_cast<size_t>(index)];
  return r.left < r.right || r.top < r.bottom;
}

void PlaceButtons() {
  MessageWindowState& w = TheMessageWindow;
  if (w.windowSprite == nullptr) return;
  const WindowMeasures m = CurrentWindowMeasures();
  // The hidden share, which moves the bar outward by that part of its own thickness: a bar below
  // the text, 40 high at ratio 0.25, sits 30 lower.
  const double d = 1.0 - w.buttonShowRatio;
  const RECT& u = w.buttonUnion;
  double x = m.Lx, y = m.Ry;
  switch (w.barSide) {
    case kBarAbove: y -= d * (u.bottom - u.top); break;
    case kBarBelow: y += d * (u.bottom - u.top); break;
    case kBarLeft: x -= d * (u.right - u.left); break;
    case kBarRight: x += d * (u.right - u.left); break;
    default: break;
  }
  for (ISprite* button : w.buttonSprites) {
    button->x = static_cast<float>(x);
    button->y = static_cast<float>(y);
  }
}

void UpdateWindowAutoHide(POINT pointer, double step) {
  MessageWindowState& w = TheMessageWindow;
  if (Settings.MsgBtnAutoHide == 0) {
    // With the setting off, a partly hidden bar returns to full at once; the test avoids placing
    // the buttons again on each call.
    if (w.buttonShowRatio != 1.0) {
      w.buttonShowRatio = 1.0;
      PlaceButtons();
    }
    return;
  }
  // While the page cannot be clicked the ratio stays where it was, so the bar neither slides in
  // nor out.
  if (!WindowClickable() || w.windowSprite == nullptr) return;
  EnsureButtonRects();
  if (w.barSide == 0) return;
  w.autoHideZone = AutoHideZone(w, CurrentWindowMeasures());
  // `step` is in seconds and a full slide takes 0.2 of them, so 0.05 changes the ratio by 0.25.
  const double change = step / kSlideSeconds;
  w.buttonShowRatio = RectHolds(w.autoHideZone, pointer)
                          ? std::min(1.0, w.buttonShowRatio + change)
                          : std::max(0.0, w.buttonShowRatio - change);
  PlaceButtons();
}

int32_t ButtonAlpha(double v) {
  // The slide and the window's fade multiply: half of each gives 63 of 255.
  return std::clamp(static_cast<int32_t>(TheMessageWindow.buttonShowRatio * v * 255.0), 0, 255);
}

void DrawWindowSprites() {
  MessageWindowState& w = TheMessageWindow;
  if (w.windowSprite == nullptr) return;
  const double v = 1.0 - FadeShare();
  w.windowSprite->colour = MessageWindowWithAlpha(0xFFFFFFFF, static_cast<int32_t>(v * 255.0));
  DrawSprite(w.windowSprite, true);
  const int32_t alpha = ButtonAlpha(v);
  // Drawn from last to first, so where buttons overlap the lower index lies on top.
  for (auto it = w.buttonSprites.rbegin(); it != w.buttonSprites.rend(); ++it) {
    (*it)->colour = MessageWindowWithAlpha(0xFFFFFFFF, alpha);
    DrawSprite(*it, true);
  }
}

void EnsureWindowBackgroundPlane() {
  ForgetTornDownBackground();
  if (backgroundPlane == nullptr && !backgroundTried) {
    backgroundTried = true;
    const std::string& chosen = MessageFrameBackground();
    const char* path =
        BuildPath(PathKey::kSprite, chosen.empty() ? kDefaultBackground : chosen.c_str());
    D3DPlane* plane = nullptr;
    if (path != nullptr &&
        D3D_LoadPlane(path, &plane, true, D3DFMT_UNKNOWN, D3DPOOL_MANAGED) >= 0) {
      backgroundPlane = plane;
      plane->updateCallback = MessagePlaneUpdate;
      plane->userValue = kBackgroundPlaneRole;
    } else if (plane != nullptr) {
      plane->Release();
    }
  }
  if (backgroundPlane == nullptr) return;
  const WindowMeasures m = CurrentWindowMeasures();
  const MessageWindowLayout& layout = TheMessageWindow.layout;
  // One coordinate other than -1 is enough to count as anchored, and then both are used.
  const bool anchored = layout.backX != -1 || layout.backY != -1;
  D3DPlane& plane = *backgroundPlane;
  plane.position[0] = static_cast<float>(anchored ? layout.backX : m.Lx);
  // Without an anchor the picture's scaled lower edge meets the letterbox bottom: height 200 at
  // scale 1.5 with Ry 720 starts at 420.
  plane.position[1] = static_cast<float>(anchored ? layout.backY : m.Ry - plane.size[1] * m.s);
  plane.scale[0] = plane.scale[1] = static_cast<float>(m.s);
  plane.flags |= kPlanePositionChanged;
}

D3DPlane* WindowBackgroundPlane() {
  ForgetTornDownBackground();
  // Null until EnsureWindowBackgroundPlane has loaded a picture. The reference stays with this
  // module, so the caller must not release the plane.
  return backgroundPlane;
}

bool UpdateFacePlane(D3DPlane* plane, double, uintptr_t) {
  const WindowMeasures m = CurrentWindowMeasures();
  const double f = FadeShare();
  plane->colour = MessageWindowWithAlpha(plane->colour, 255 - static_cast<int32_t>(255.0 * f));
  // Slides in from the left as it fades: a plane 400 wide at scale 1 with f 0.25 stands 100 left
  // of the letterbox edge with alpha 192, and at f 1 it is a full width out and transparent.
  plane->position[0] = static_cast<float>(m.Lx - plane->size[0] * f * m.s);
  plane->position[1] = static_cast<float>(m.Ry);
  plane->position[2] = 0.0f;
  plane->flags |= kPlanePositionChanged | kPlaneAlphaChanged;
  return true;
}
