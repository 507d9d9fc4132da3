/*
 * Builds and tears down the grid menu and holds its setters, row editing and cursor queries. Many
 * setters only store a value and set bits in `dirty`; the cursor and scroll queries run the
 * pending passes before they answer. Row calls work on the column that `currentColumn_` names,
 * with -1 for the row headers, and ScopedColumn switches it for a while. Methods that can run
 * callbacks hold a CallGuard and ask Wanted() before they go on, because a callback may let go of
 * the menu.
 */
#include "menu2/menu2.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "media/fonts/d3d_font.h"

namespace menu2 {

namespace {

constexpr FrameOutsets kFrameOutsets{0.75f, 0.75f, 0.75f, 0.75f};
constexpr FrameOutsets kBarOutsets{0.25f, 0.25f, 0.25f, 0.25f};

}  // namespace

std::shared_ptr<CMenu2> CMenu2::Create(MenuPoint position, MenuPoint size, SelectCallback select) {
  // make_shared cannot reach the protected constructor, hence the plain `new`.
  return std::shared_ptr<CMenu2>(new CMenu2(position, size, std::move(select)));
}

CMenu2::CMenu2(MenuPoint position, MenuPoint menuSize, SelectCallback select)
    : CWidget(position.x, position.y), size(menuSize) {
  // There is a column from the start because the current column is 0 and CurrentRows indexes it
  // unchecked.
  columns_.resize(1);
  callbacks.select = std::move(select);
  callbacks.itemDraw = CDefaultDraw{};
  callbacks.balloon = CDefaultBalloon{};
  frameAppearance = std::make_shared<CStandardFrameAppearance>(0.0f, 0.0f, kFrameOutsets);
  for (int32_t bar = 0; bar < 2; ++bar)
    bars[bar] = std::make_shared<CStandardScrollBarAppearance>(bar, 0.0f, -2.0f, 0.0f, kBarOutsets);
  for (int32_t direction = 0; direction < 4; ++direction)
    arrows[direction] = std::make_shared<CStandardButtonAppearance>(direction);
  cursorAppearance = std::make_shared<CStandardCursorAppearance>(0.0f, 0.0f);
}

CMenu2::~CMenu2() {
  // Runs first, while the items, font and appearances can still be read.
  if (callbacks.destroyed) callbacks.destroyed(*this);
  LeaveTree();
  ClearItems(true);
  for (auto& arrow : arrows) arrow.reset();
  for (auto& bar : bars) bar.reset();
  frameAppearance.reset();
  cursorAppearance.reset();
  font_.reset();
  press.reset();
  rowHeaders_.clear();
  columns_.clear();
  ClearHover();
  // The callbacks go last index first: the members of a record are destroyed in reverse order.
  Callbacks dropped;
  // The swap leaves `callbacks` empty before the old functions are destroyed, so code run by the
  // destructor of a captured object finds none to call.
  std::swap(dropped, callbacks);
}

bool CMenu2::MovePointer(bool warp, bool force) {
  MovePointerToCursor(warp, force);
  return true;
}

void CMenu2::OnTopGroup(bool inTop) {
  const CallGuard guard(*this);
  dirty |= kDirtyTopGroup;
  // A press in progress is dropped on the way out of the top group, before the callback hears of
  // it.
  if (!inTop) press.reset();
  if (callbacks.topGroup && Wanted()) callbacks.topGroup(*this, inTop);
}

void CMenu2::OnFocus(bool nowFocused) {
  const CallGuard guard(*this);
  // A repeated notice marks nothing dirty, but the callback below still runs for it.
  if ((focused != 0) != nowFocused) {
    focused = nowFocused ? 1 : 0;
    dirty |= kDirtyCursor;
  }
  if (!nowFocused) press.reset();
  if (callbacks.focus && Wanted()) callbacks.focus(*this, nowFocused);
}

// Compares the exact type: a class derived from this one is no tab stop unless it overrides the
// method.
bool CMenu2::IsTabStop() const { return typeid(*this) == typeid(CMenu2); }

void CMenu2::Advance(double dt) {
  const CallGuard guard(*this);
  if (callbacks.advance && Wanted()) callbacks.advance(*this, dt);
}

int32_t CMenu2::DrawState() const {
  if (inTopGroup == 0) return 2;
  return focused != 0 ? 0 : 1;
}

D3DFont* CMenu2::GetFont() {
  if (font_ == nullptr) font_ = GetSharedFont(20, kInterfaceFaceGothic, true);
  return font_.get();
}

bool CMenu2::SetColumnCount(int32_t count) {
  const int32_t wanted = std::max(count, 1);
  // Refuses to drop the current column, which CurrentRows would then index past the end: with
  // column 2 current, a count of 3 is accepted and 2 is not. The row headers at -1 set no such
  // limit.
  if (currentColumn_ >= 0 && wanted <= currentColumn_) return false;
  if (static_cast<size_t>(wanted) != columns_.size()) {
    // Shrinking destroys the last columns together with their rows and headers.
    columns_.resize(static_cast<size_t>(wanted));
    dirty |= kDirtyLayout;
  }
  return true;
}

void CMenu2::SetFontHeight(int32_t height) {
  font_ = GetSharedFont(height, kInterfaceFaceGothic, true);
}

void CMenu2::SetCellSize(float width, float height) {
  if (requestedCell == MenuPoint{width, height}) return;
  requestedCell = {width, height};
  dirty |= kDirtyLayout | kDirtyFrame;
}

void CMenu2::SetHeaderSize(float width, float height) {
  if (requestedHeader == MenuPoint{width, height}) return;
  requestedHeader = {width, height};
  dirty |= kDirtyLayout | kDirtyFrame;
}

void CMenu2::SetSize(float width, float height) {
  if (size == MenuPoint{width, height}) return;
  size = {width, height};
  dirty |= kDirtyLayout | kDirtyFrame;
}

void CMenu2::SetPosition(float newX, float newY) {
  if (x == newX && y == newY) return;
  x = newX;
  y = newY;
  dirty |= kDirtyPosition | kDirtyFrame;
}

void CMenu2::SetFrameShown(bool on) {
  // Only going from shown to hidden marks anything. kDirtyParts, 0xF30, joins the two bar bits
  // (0x30) and the four arrow bits (0xF00).
  if (frameSwitch != 0 && !on) dirty |= kDirtyParts | kDirtyFrame;
  frameSwitch = on ? 1 : 0;
}

void CMenu2::SetScrollBarsShown(bool on) {
  if (scrollBarSwitch != 0 && !on) dirty |= kDirtyParts;
  scrollBarSwitch = on ? 1 : 0;
}

void CMenu2::SetArrowsShown(bool on) {
  if (arrowSwitch != 0 && !on)
    dirty |= kDirtyArrowUp | kDirtyArrowLeft | kDirtyArrowDown | kDirtyArrowRight;
  arrowSwitch = on ? 1 : 0;
}

void CMenu2::SetCursorShown(bool on) {
  if (cursorSwitch != 0 && !on) dirty |= kDirtyCursor;
  cursorSwitch = on ? 1 : 0;
}

void CMenu2::SetFrameAppearance(std::shared_ptr<CFrameAppearance> appearance) {
  // Compares pointers, so an appearance object that was changed in place and set again marks
  // nothing.
  if (appearance == frameAppearance) return;
  frameAppearance = std::move(appearance);
  dirty |= kDirtyParts;
}

void CMenu2::SetScrollBarAppearance(int32_t bar, std::shared_ptr<CScrollBarAppearance> appearance) {
  // The range tests must stand before the comparison, which already indexes `bars`.
  if (bar < 0 || bar >= static_cast<int32_t>(bars.size()) || appearance == bars[bar]) return;
  bars[bar] = std::move(appearance);
  dirty |= kDirtyParts;
}

void CMenu2::SetSnapToCells(bool on) {
  snapToCells_ = on ? 1 : 0;
  // Switching on puts the present scroll through ApplyScroll at once; switching off leaves the
  // scroll as it is.
  if (on) ApplyScroll(false);
}

void CMenu2::SetWraps(bool wrapColumns, bool wrapRows) {
  if ((columnWrap != 0) != wrapColumns || (rowWrap != 0) != wrapRows) dirty |= kDirtyParts;
  columnWrap = wrapColumns ? 1 : 0;
  rowWrap = wrapRows ? 1 : 0;
}

void CMenu2::SetColumnHeader(int32_t column, const CMenu2Item& item) {
  if (column < 0 || static_cast<size_t>(column) >= columns_.size()) return;
  columns_[column].header = item;
  dirty |= kDirtyRows;
}

const CMenu2::Rows& CMenu2::CurrentRows() const {
  // There is no upper bound check here: this relies on SetColumnCount and ScopedColumn keeping the
  // current column below the column count.
  return currentColumn_ < 0 ? rowHeaders_ : columns_[currentColumn_].rows;
}

CMenu2::Rows& CMenu2::CurrentRows() {
  return currentColumn_ < 0 ? rowHeaders_ : columns_[currentColumn_].rows;
}

void CMenu2::RowsChanged() {
  // kDirtyRows, 0x7000001, joins the frame, layout, scroll and cursor bits. The hover goes too,
  // since its cell may now hold another item or none.
  dirty |= kDirtyRows;
  ClearHover();
}

void CMenu2::AddItem(const CMenu2Item& item) {
  CurrentRows().push_back(item);
  RowsChanged();
}

void CMenu2::PushFrontRow(const CMenu2Item& item) {
  RowsChanged();
  CurrentRows().push_front(item);
}

void CMenu2::PushBackRow(const CMenu2Item& item) {
  RowsChanged();
  CurrentRows().push_back(item);
}

// Positions beyond the end are bounded to it.
CMenu2::Rows::iterator CMenu2::InsertRow(size_t position, const CMenu2Item& item) {
  RowsChanged();
  Rows& rows = CurrentRows();
  return rows.insert(rows.begin() + static_cast<ptrdiff_t>(std::min(position, rows.size())), item);
}

CMenu2::Rows::iterator CMenu2::EraseRow(size_t position) {
  return EraseRows(position, position + 1);
}

CMenu2::Rows::iterator CMenu2::EraseRows(size_t first, size_t last) {
  RowsChanged();
  Rows& rows = CurrentRows();
  // The end is bounded first and the start then to the end, so a range outside the rows or the
  // wrong way round becomes empty. With 3 rows, (2, 9) erases only row 2 and (5, 6) erases
  // nothing.
  last = std::min(last, rows.size());
  first = std::min(first, last);
  return rows.erase(rows.begin() + static_cast<ptrdiff_t>(first),
                    rows.begin() + static_cast<ptrdiff_t>(last));
}

void CMenu2::ClearRows() {
  RowsChanged();
  CurrentRows().clear();
}

void CMenu2::AssignRows(Rows::const_iterator first, Rows::const_iterator last) {
  RowsChanged();
  // Copied before anything is replaced, so the range may come from the very column being assigned.
  Rows copies(first, last);
  CurrentRows().swap(copies);
}

CMenu2::Rows::iterator CMenu2::RowsBegin() {
  // The caller can write through the iterator unseen, so the cursor bit is set in advance. begin()
  // and end() mark nothing and suit plain reading. A change that affects the layout is not covered
  // by this bit.
  dirty |= kDirtyCursor;
  return CurrentRows().begin();
}

CMenu2::Rows::iterator CMenu2::RowsEnd() {
  dirty |= kDirtyCursor;
  return CurrentRows().end();
}

// The row accessors that hand out a reference throw on an empty column rather than read past it.
CMenu2Item& CMenu2::FrontRow() {
  dirty |= kDirtyCursor;
  return CurrentRows().at(0);
}

CMenu2Item& CMenu2::BackRow() {
  dirty |= kDirtyCursor;
  Rows& rows = CurrentRows();
  // On an empty column the index wraps to the largest size_t, and at() throws.
  return rows.at(rows.size() - 1);
}

CMenu2Item& CMenu2::RowAt(size_t index) {
  dirty |= kDirtyCursor;
  return CurrentRows().at(index);
}

void CMenu2::ClearItems(bool all) {
  dirty |= kDirtyRows;
  ClearHover();
  for (MenuColumn& column : columns_) column.rows.clear();
  if (!all) return;
  rowHeaders_.clear();
  // The columns themselves stay, so the current column remains valid.
  for (MenuColumn& column : columns_) column.header = CMenu2Item();
  dirty |= kDirtyLayout;
}

const CMenu2Item* CMenu2::ItemAt(GridT at) const {
  // Column -1 means the row headers. The hit-test results from -2 down, such as the thumb or an
  // arrow, are no cells and give null.
  if (at.column < -1 || at.column >= static_cast<int32_t>(columns_.size()) || at.row < 0)
    return nullptr;
  const Rows& rows = at.column < 0 ? rowHeaders_ : columns_[at.column].rows;
  // Columns may differ in length, so a cell within the grid can still have no item.
  return static_cast<size_t>(at.row) < rows.size() ? &rows[at.row] : nullptr;
}

CMenu2Item* CMenu2::GetItem(GridT at) {
  dirty |= kDirtyCursor;
  return const_cast<CMenu2Item*>(ItemAt(at));
}

uint32_t CMenu2::GetGridRowCount() const {
  size_t rows = rowHeaders_.size();
  for (const MenuColumn& column : columns_) rows = std::max(rows, column.rows.size());
  return static_cast<uint32_t>(rows);
}

GridT CMenu2::GetCursor() {
  const CallGuard guard(*this);
  RunPendingPasses();
  return cursor_;
}

// An item of a menu let go by a callback of the passes would not outlive the call: none.
const CMenu2Item* CMenu2::PeekCursorItem() {
  const CallGuard guard(*this);
  RunPendingPasses();
  return Wanted() ? ItemAt(cursor_) : nullptr;
}

CMenu2Item* CMenu2::GetCursorItem() {
  const CallGuard guard(*this);
  RunPendingPasses();
  // GetItem hands out a writable item and so sets the cursor bit again after the passes have run;
  // PeekCursorItem is the query that leaves it alone.
  return Wanted() ? GetItem(cursor_) : nullptr;
}

CMenu2Item* CMenu2::RowInCursorColumn(int32_t row) {
  const CallGuard guard(*this);
  RunPendingPasses();
  return Wanted() ? GetItem({cursor_.column, row}) : nullptr;
}

MenuPoint CMenu2::GetScroll() {
  const CallGuard guard(*this);
  RunPendingPasses(false);
  // Answers with `target`, not with `offset`.
  return target;
}

void CMenu2::ClearHover() {
  // Token 0 stands for no balloon, and column -1 below for no hovered cell.
  if (balloonToken != 0) HideHoverBalloon();
  hovered = {-1, 0};
}

void CMenu2::HideHoverBalloon() {
  ReleaseBalloon(balloonToken);
  balloonToken = 0;
}

void CMenu2::ReleaseBalloon(uint32_t token) { GetMenuRoot()->ReleaseBalloon(token); }

CMenu2::ScopedColumn::ScopedColumn(CMenu2& menu, int32_t column)
    : menu_(menu), remembered_(menu.currentColumn_) {
  if (column >= -1 && column < static_cast<int32_t>(menu.columns_.size()))
    menu.currentColumn_ = column;
}

CMenu2::ScopedColumn::~ScopedColumn() {
  // The remembered column may have gone within the scope: with column 2 remembered and column 0
  // current, SetColumnCount(1) succeeds, and the menu then stays on column 0.
  if (remembered_ >= -1 && remembered_ < static_cast<int32_t>(menu_.columns_.size()))
    menu_.currentColumn_ = remembered_;
}

uint32_t CDefaultBalloon::operator()(const CMenu2&, const CMenu2Item::SBalloonParam& params) const {
  if (params.item == nullptr || params.item->help.empty()) return 0;
  // The drop from the top is half the height but at most 16: a cell at (100, 50) of 200 by 40 puts
  // the balloon at (200, 66), and one 24 high would put it at 62.
  return GetMenuRoot()->ShowTextBalloon(params.item->help.c_str(), params.x + params.width / 2,
                                        params.y + std::min(params.height / 2, 16.0f));
}

}  // namespace menu2
