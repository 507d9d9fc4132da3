/*
 * Keeps the widgets in one list, highest group first, and derives the focus from whichever stands
 * at the front. A widget enters the list in its constructor with the front widget's group and
 * leaves it in its destructor, or earlier through LeaveTree. Changes of order are made under the
 * menu lock: they alter group numbers or positions, then reorder at once or leave a sort pending.
 * OnReordered afterwards updates the top-group flags, moves the focus and tells the widgets
 * concerned. Serials decide the Tab order inside a group.
 */
#include "menu2/widget_tree.h"

#include <mutex>

namespace menu2 {

namespace {

struct SerialCounter {
  uint32_t counter = 0;
  uint32_t live = 0;
};
SerialCounter& Serials() {
  static SerialCounter serials;
  return serials;
}

}  // namespace

// The lock must let the thread that holds it enter again: FocusStep keeps it while calling Front
// and BringToFront, which take it themselves.
CriticalSection& GetMenuLock() {
  // Never destroyed: widgets that outlive the statics still take it when they go.
  static CriticalSection* lock = new CriticalSection();
  return *lock;
}

// Made at program start, so that the lock and the advance list exist before any widget.
[[maybe_unused]] const bool kMenuStatics = (GetMenuLock(), GetAdvancables(), true);

// With serials 1, 2 and 3 taken and two returned, the next is 4, not a reused number; only when
// all are returned does the next become 1. So no two live holders share a serial.
uint32_t TakeSerial() {
  SerialCounter& s = Serials();
  ++s.live;
  return ++s.counter;
}

void ReturnSerial() {
  SerialCounter& s = Serials();
  if (--s.live == 0) s.counter = 0;
}

bool GroupSortFunc::operator()(const std::pair<CWidget*, uint32_t>& a,
                               const std::pair<CWidget*, uint32_t>& b) const {
  // Strictly greater, so equal groups compare false both ways and a stable sort leaves them as
  // they stood: groups 3, 5, 3 become 5, 3, 3.
  return a.first->group > b.first->group;
}

CWidget::CWidget(float x, float y) : serial(TakeSerial()), x(x), y(y) {
  CWidgets* root = GetMenuRoot();
  // Read before the insert: once in the list, this widget, whose group is still 0, could itself be
  // taken for the front.
  group = root->FrontGroup();
  root->Insert(this);
  root->pointerCountdown = 2;
}

CWidget::~CWidget() {
  GetMenuRoot()->Remove(this);
  ReturnSerial();
}

// For a widget that no shared pointer owns, the lock yields null and the guard does nothing.
CWidget::CallGuard::CallGuard(const CWidget& widget) : hold_(widget.weak_from_this().lock()) {
  if (hold_ != nullptr) ++hold_->callGuards_;
}

// The count goes down before the hold: dropping the hold may end the widget.
CWidget::CallGuard::~CallGuard() {
  if (hold_ != nullptr) --hold_->callGuards_;
}

bool CWidget::Wanted() const {
  // Each guard adds one strong reference and one to the count. With an owner and two guards, 3 > 2
  // holds; once the owner lets go, 2 > 2 fails and the widget is no longer wanted.
  return callGuards_ == 0 || weak_from_this().use_count() > static_cast<long>(callGuards_);
}

void CWidget::LeaveTree() { GetMenuRoot()->Remove(this); }

bool CWidget::MovePointer(bool, bool) { return false; }
void CWidget::OnTopGroup(bool) {}
void CWidget::OnFocus(bool) {}
bool CWidget::IsTabStop() const { return false; }

void CWidget::SetEnabled(bool enable) {
  if ((enabled != 0) == enable) return;
  enabled = enable ? 1 : 0;
  if (enable) GetMenuRoot()->FrontFirstEnabled();
}

bool CWidget::Activate() {
  if (enabled == 0) return false;
  GetMenuRoot()->BringToFront(this);
  return true;
}

void CWidget::RaiseGroup(bool toFront) { GetMenuRoot()->RaiseGroupOf(this, toFront); }

void CWidget::NewTopGroup() {
  CWidgets* root = GetMenuRoot();
  std::lock_guard lock(GetMenuLock());
  // The new number is above the old top, so 4 becomes 5. The list itself is not touched here; the
  // next SortIfNeeded, as in Front or Find, moves the widget.
  group = ++root->topGroup;
  root->ClearBalloon();
  root->generation = NextStamp(root->generation);
  root->needsSort = true;
}

bool CWidget::JoinGroup(CWidget* other) {
  if (other == nullptr) return false;
  GetMenuRoot()->JoinGroup(this, other);
  return true;
}

void CWidget::SetFloorGroup(CWidget* widget) {
  // The number is copied, not the widget, so a later raise of its group leaves the floor where it
  // was. Floor 0 excludes nothing, as groups are unsigned.
  GetMenuRoot()->floorGroup = widget != nullptr ? widget->group : 0;
}

bool CWidget::IsFirstOfGroup() { return GetMenuRoot()->IsFirstOfGroup(this); }

void CWidget::RequestPointer(bool warp, bool force) {
  pointerRequest = warp ? kPointerWarp : kPointerGlide;
  pointerForce = force ? 1 : 0;
  GetMenuRoot()->pointerCountdown = 2;
}

CWidgets::CWidgets() {
  inputActive = 1;
  ResetInput();
}

CWidgets* GetMenuRoot() {
  // Never destroyed, so a widget that ends during static destruction can still take itself out of
  // the tree.
  static CWidgets* root = new CWidgets();
  return root;
}

int64_t CWidgets::Find(const CWidget* widget) {
  std::lock_guard lock(GetMenuLock());
  SortIfNeeded();
  const auto found = Position(widget);
  return found == entries.end() ? -1 : found - entries.begin();
}

CWidget* CWidgets::Front() {
  std::lock_guard lock(GetMenuLock());
  SortIfNeeded();
  return entries.empty() ? nullptr : entries.front().first;
}

bool CWidgets::IsFront(const CWidget* widget) {
  CWidget* front = Front();
  // The null test matters for an empty tree, where a null widget would otherwise match the missing
  // front.
  return front != nullptr && front == widget;
}

// A question, not a change: sorting an order that is already sorted would count as a change of
// the tree and hide the balloon asked for since.
uint32_t CWidgets::FrontGroup() {
  std::lock_guard lock(GetMenuLock());
  SortIfNeeded();
  // Lets the top number fall again: if group 7 is gone and the front is now in group 3, the next
  // raise uses 4.
  topGroup = entries.empty() ? 1 : entries.front().first->group;
  return topGroup;
}

// True also for a widget that is absent or already at the front, even a disabled one; false only
// when a disabled widget would have to move. The balloon is cleared in each case.
bool CWidgets::BringToFront(CWidget* widget) {
  std::lock_guard lock(GetMenuLock());
  ClearBalloon();
  const auto found = Position(widget);
  if (found == entries.end() || found == entries.begin()) return true;
  if (widget->enabled == 0) return false;
  MoveToFront(found);
  return true;
}

void CWidgets::FrontFirstEnabled() {
  std::lock_guard lock(GetMenuLock());
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [](const Entry& entry) { return entry.first->enabled != 0; });
  // When the first enabled widget already leads, nothing moves and the balloon stays.
  if (found == entries.end() || found == entries.begin()) return;
  MoveToFront(found);
  ClearBalloon();
}

// The whole group moves up together. With topGroup 4 and the widget in group 2, all members of 2
// get 5, and raisedFrom and raisedTo hold 2 and 5 so that event delivery can follow. A disabled
// widget still raises its group but keeps its place within it.
void CWidgets::RaiseGroupOf(CWidget* widget, bool toFront) {
  std::lock_guard lock(GetMenuLock());
  const uint32_t old = widget->group;
  ++topGroup;
  raisedFrom = old;
  raisedTo = topGroup;
  for (Entry& entry : entries) {
    if (entry.first->group == old) entry.first->group = topGroup;
  }
  const auto found = Position(widget);
  if (toFront && widget->enabled != 0 && found != entries.end() && found != entries.begin()) {
    // Copied first, because the erase invalidates the iterator.
    const Entry moved = *found;
    entries.erase(found);
    entries.push_front(moved);
  }
  ClearBalloon();
  Changed();
}

void CWidgets::JoinGroup(CWidget* widget, const CWidget* other) {
  std::lock_guard lock(GetMenuLock());
  if (widget->group == other->group) return;
  widget->group = other->group;
  ClearBalloon();
  Changed();
}

bool CWidgets::IsFirstOfGroup(const CWidget* widget) {
  std::lock_guard lock(GetMenuLock());
  SortIfNeeded();
  const auto found = Position(widget);
  if (found == entries.end()) return false;
  if (found == entries.begin()) return true;
  // Sorted order puts a group's widgets side by side, so the neighbour in front decides: in groups
  // 5, 5, 3 the first and third entries are firsts.
  return std::prev(found)->first->group != widget->group;
}

CWidget* CWidgets::FocusNext(CWidget* start) { return FocusStep(start, true); }
CWidget* CWidgets::FocusPrevious(CWidget* start) { return FocusStep(start, false); }

// Forward: the smallest serial above the start's, else the smallest; backward the mirror.
CWidget* CWidgets::FocusStep(CWidget* start, bool forward) {
  std::lock_guard lock(GetMenuLock());
  if (entries.empty()) return nullptr;
  if (start == nullptr) start = Front();
  const uint32_t s = start->serial;
  CWidget* beyond = nullptr;   // the nearest past the start in the direction
  CWidget* wrapped = nullptr;  // the furthest the other way, where the direction wraps to
  // Swapping the comparison lets one loop serve both directions. With serials 3, 7 and 9, forward
  // from 7 finds 9; forward from 9 finds nothing beyond and wraps to 3; backward from 3 wraps to
  // 9.
  const auto before = [forward](uint32_t a, uint32_t b) { return forward ? a < b : a > b; };
  for (const Entry& entry : entries) {
    CWidget* w = entry.first;
    if (w == start || w->enabled == 0 || w->group != start->group || !w->IsTabStop()) continue;
    if (before(s, w->serial) && (beyond == nullptr || before(w->serial, beyond->serial)))
      beyond = w;
    if (wrapped == nullptr || before(w->serial, wrapped->serial)) wrapped = w;
  }
  // Without another candidate the start itself is the result, and it is still brought to the
  // front.
  CWidget* result = beyond != nullptr ? beyond : (wrapped != nullptr ? wrapped : start);
  BringToFront(result);
  return result;
}

void CWidgets::OnRemoved() {
  // Taking one entry out leaves the rest in order, so a sort is needed only if one was already
  // pending; otherwise updating flags and focus is enough.
  if (needsSort) {
    Sort();
  } else {
    OnReordered();
  }
}

void CWidgets::OnReordered() {
  if (entries.empty()) {
    focused = nullptr;
    return;
  }
  // Every flag is stored before any widget hears of it, and a widget that left the tree while
  // another answered hears nothing: an answer may create, destroy or reorder widgets, and the
  // change it makes reorders the tree again itself.
  // A flag that such a change set anew was told there already.
  CWidget* front = entries.front().first;
  std::vector<std::pair<CWidget*, uint8_t>> told;
  for (const Entry& entry : entries) {
    CWidget* w = entry.first;
    const uint8_t inTop = w->group == front->group ? 1 : 0;
    if (inTop != w->inTopGroup) {
      w->inTopGroup = inTop;
      told.emplace_back(w, inTop);
    }
  }
  for (const auto& [w, inTop] : told) {
    if (Position(w) != entries.end() && w->inTopGroup == inTop) w->OnTopGroup(inTop != 0);
  }
  // If an OnTopGroup answer put another widget in front, that change has already dealt with the
  // focus, and this older pass must not undo it.
  if (entries.empty() || entries.front().first != front || front == focused) return;
  CWidget* old = focused;
  // Stored before either OnFocus call, so a reorder made inside one compares against the new
  // focus. If the old widget's answer moves the focus on, the test below keeps the former front
  // from being told it has it.
  focused = front;
  if (old != nullptr && Position(old) != entries.end()) old->OnFocus(false);
  if (focused == front && Position(front) != entries.end()) front->OnFocus(true);
}

uint32_t CWidgets::EndDrawFrame() {
  const uint32_t old = previousDrawFrame;
  // The previous frame takes the current number before that advances. Once it has, widgets drawn
  // in the old frame no longer match it and can be drawn again.
  previousDrawFrame = currentDrawFrame;
  currentDrawFrame = NextStamp(currentDrawFrame);
  return old;
}

bool CWidgets::Drawable(const CWidget& widget) const {
  return widget.shown != 0 && widget.drawFrame != currentDrawFrame && widget.group >= floorGroup;
}

CAdvancable::CAdvancable() { GetAdvancables().Insert(this); }
CAdvancable::~CAdvancable() { GetAdvancables().Remove(this); }

void CAdvancables::AdvanceAll(double dt) {
  Walk(true, [dt](CAdvancable* object) {
    object->Advance(dt);
    return false;
  });
}

CAdvancables& GetAdvancables() {
  // Kept to the end of the process, since a CAdvancable destroyed late still removes itself here.
  static CAdvancables* registry = new CAdvancables();
  return *registry;
}

}  // namespace menu2
