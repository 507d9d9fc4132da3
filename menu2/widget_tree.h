// The menu2 widget tree: `menu2::CWidget`, the root `menu2::CWidgets` that orders every live widget
// by group (the front widget has the focus), and the advance list of per-frame time steps. Widgets
// and appearances share one serial counter, so Tab order follows creation order.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "menu2/balloon.h"
#include "menu2/base_container.h"
#include "menu2/input_event.h"

namespace menu2 {

class CWidget;

// Higher groups go in front; the stable sort keeps the order inside a group.
struct GroupSortFunc {
  static constexpr bool kReorders = true;
  bool operator()(const std::pair<CWidget*, uint32_t>& a,
                  const std::pair<CWidget*, uint32_t>& b) const;
};

// One live count and counter for widgets and appearances: a serial is the counter plus one, and
// the numbering starts again at 1 once nothing is alive.
uint32_t TakeSerial();
void ReturnSerial();

// Pointer requests.
inline constexpr int32_t kPointerNone = 0;
inline constexpr int32_t kPointerGlide = 1;
inline constexpr int32_t kPointerWarp = 2;

// Callbacks may destroy the widget that calls them, its menu or its owner, and the code that called
// them touches none of them afterwards. A widget's code that calls out holds a `CWidget::CallGuard`
// for its whole run, so the widget lives until that code returns, and it asks `CWidget::Wanted`
// after each call: once nothing but the guards holds the widget, the code returns at once and no
// further callback of the widget runs.
class CWidget : public std::enable_shared_from_this<CWidget> {
 public:
  class CallGuard {
   public:
    explicit CallGuard(const CWidget& widget);
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

   private:
    std::shared_ptr<const CWidget> hold_;
  };

  // Joins the front widget's group and lands at the front, so it takes the focus at the next sort.
  CWidget(float x, float y);
  virtual ~CWidget();
  CWidget(const CWidget&) = delete;
  CWidget& operator=(const CWidget&) = delete;

  // Puts the system pointer on the widget; true when it did.
  virtual bool MovePointer(bool warp, bool force);
  virtual void Draw() = 0;
  // Returns the flags for the widgets further back.
  virtual uint32_t Input(const SInputEvent& event, uint32_t flags) = 0;
  virtual void OnTopGroup(bool inTopGroup);
  virtual void OnFocus(bool focused);
  // Tab moves only between widgets of exactly the menu class, never of a class derived from it.
  virtual bool IsTabStop() const;

  // Enabling brings the first enabled widget from the front forward; disabling never reorders.
  void SetEnabled(bool enable);
  bool Activate();
  void RaiseGroup(bool toFront);
  // The widget alone in a new topmost group.
  void NewTopGroup();
  bool JoinGroup(CWidget* other);
  // Widgets of groups below this widget's (all, for null) are neither drawn nor layered.
  static void SetFloorGroup(CWidget* widget);
  bool IsFirstOfGroup();
  void RequestPointer(bool warp, bool force);
  // False once the widget's owner let it go while its code runs: only the guards hold it. A widget
  // not owned through a shared pointer always counts as wanted.
  bool Wanted() const;

  uint32_t serial;
  uint32_t dirty = UINT32_MAX;  // bits of the subclasses
  uint8_t shown = 1;
  uint8_t enabled = 1;
  int32_t pointerRequest = kPointerGlide;
  uint8_t pointerForce = 0;
  float x, y;
  uint32_t group = 0;
  uint8_t inTopGroup = 0;
  uint32_t drawFrame = 0;  // the draw frame in which it was last drawn

 protected:
  // A derived class's destructor calls this first, so that no change of the tree calls back into
  // the widget while its members go (dropping one may end a widget in front of it).
  void LeaveTree();

 private:
  mutable uint32_t callGuards_ = 0;
};

// A pending help balloon: made by the factory once the delay has run out.
struct BalloonRequest {
  uint32_t token = 0;
  BalloonFactory factory;
  float anchorX = 0.0f, anchorY = 0.0f;
  double delay = 0.0;  // seconds
};

class CWidgets : public CBaseContainer<CWidget, GroupSortFunc> {
 public:
  CWidgets();

  // Position among the entries after a pending sort; -1 when absent.
  int64_t Find(const CWidget* widget);
  CWidget* Front();
  bool IsFront(const CWidget* widget);
  uint32_t FrontGroup();
  bool BringToFront(CWidget* widget);
  void FrontFirstEnabled();
  void RaiseGroupOf(CWidget* widget, bool toFront);
  void JoinGroup(CWidget* widget, const CWidget* other);
  bool IsFirstOfGroup(const CWidget* widget);
  CWidget* FocusNext(CWidget* start);
  CWidget* FocusPrevious(CWidget* start);

  // Forgets keys, wheel and queued events; the next frame resends the pointer.
  void ResetInput();
  // The pointer where it stands now counts as heard, and the next frame resends it: what lies
  // under it lights up, but no cursor follows it there, since the player did not move it.
  void HoldPointerStill();
  // Shows a balloon from the factory after "BalloonTime"; the token releases it, 0 when refused.
  uint32_t RequestBalloon(BalloonFactory factory, float anchorX, float anchorY);
  uint32_t ShowTextBalloon(const char* text, float anchorX, float anchorY);
  // Token 0 releases whatever is shown.
  void ReleaseBalloon(uint32_t token);
  void UpdateBalloon(BalloonFactory factory, uint32_t token);
  void ClearBalloon();
  // Notes the generation, so that a later tree change hides the balloon.
  void ValidateBalloon();

  // The end of the draw frame: the current frame becomes the previous one. Returns the old
  // previous frame.
  uint32_t EndDrawFrame();
  // Shown, not drawn yet in this frame, and not below the floor group.
  bool Drawable(const CWidget& widget) const;

  uint32_t topGroup = 1;
  CWidget* focused = nullptr;
  uint32_t floorGroup = 0;

  std::deque<SInputEvent> events;
  uint8_t inputActive = 0;
  int32_t wheelAccumulator = 0;
  std::array<int32_t, kInputIdCount + 1> keyState{};  // by id: 0 reset, 1 up, 2 held
  std::array<double, kInputIdCount + 1> nextRepeat{};
  int32_t lastPointerX = 0, lastPointerY = 0;
  uint8_t hover = 0;
  uint8_t resendPointer = 0;
  int32_t pointerCountdown = 0;
  // The group the last raise renumbered and its new number: the events of a frame follow a raise
  // of the group they are delivered to.
  uint32_t raisedFrom = 0, raisedTo = 0;
  // The id of the event being handed out (0 between events), and the menu clock at each id's
  // latest press: what a menu made while a click is handed out knows of that click.
  int32_t dispatching = 0;
  std::array<double, kInputIdCount + 1> pressedAt{};

  std::unique_ptr<BalloonRequest> pendingBalloon;
  BalloonPtr shownBalloon;
  uint32_t balloonOwner = 0;
  uint32_t balloonGeneration = 0;

  int32_t stencilAvailable = 0;  // 0 not probed, 1 yes, -1 no
  int32_t stencilMax = 0;
  uint32_t currentDrawFrame = 2;
  uint32_t previousDrawFrame = 1;

 protected:
  void OnRemoved() override;
  void OnReordered() override;

 private:
  CWidget* FocusStep(CWidget* start, bool forward);
};

// The root, made on first use; it lives to the end of the process.
CWidgets* GetMenuRoot();

class CAdvancable {
 public:
  CAdvancable();
  virtual void Advance(double dt) = 0;
  virtual ~CAdvancable();
  CAdvancable(const CAdvancable&) = delete;
  CAdvancable& operator=(const CAdvancable&) = delete;
};

class CAdvancables : public CBaseContainer<CAdvancable, no_operate_t> {
 public:
  // The newest object first.
  void AdvanceAll(double dt);
};

CAdvancables& GetAdvancables();

}  // namespace menu2
