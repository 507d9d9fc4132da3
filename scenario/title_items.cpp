// Making title items from layout records, their motions' clocks, and the pointer's hover, press
// and pick.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/canvas.h"
#include "core/integer_format.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "scenario/picture_paths.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"
#include "script/script_vars.h"

std::unique_ptr<TitleMenu> TheTitleMenu;

TitleItem::~TitleItem() {
  for (D3DTexture* texture : textures)
    if (texture != nullptr) texture->Release();
}

void TitleMenu::ForgetIndexes() { hover = pressed = chosen = run = lastRun = -1; }

namespace {

constexpr const char* kAddItemError = "Title: AddItem error.";

struct FileBytes {
  FileBlock data;
  uint32_t size = 0;
};

// The path of a data file (data\name.dat); null (logged) for a name that could leave the folder.
const char* DataFilePath(const std::string& name) {
  if (IsRelativeDataName(name)) return BuildPath(PathKey::kData, name.c_str());
  LogPrintf("Title: refused file name \"%s\"", name.c_str());
  return nullptr;
}

// A data file whole; none when the name is refused or the file cannot be read.
std::optional<FileBytes> ReadDataFile(const std::string& name) {
  const char* path = DataFilePath(name);
  if (path == nullptr) return std::nullopt;
  FileBytes file;
  file.data = ReadWholeFile(0, path, &file.size);
  if (file.data == nullptr) return std::nullopt;
  return file;
}

bool DataFileExists(const std::string& name) {
  const char* path = DataFilePath(name);
  return path != nullptr && FileExists(nullptr, path, nullptr);
}

// The pattern given the number when it is 0 or more; none (logged) for a pattern the formatter
// refuses.
std::optional<std::string> FormatPattern(const char* pattern, int32_t number) {
  const std::string text = pattern != nullptr ? pattern : "";
  if (number < 0) return text;
  std::optional<std::string> formatted = FormatOneInteger(text, number);
  if (!formatted) LogPrintf("Title: refused name pattern \"%s\"", text.c_str());
  return formatted;
}

bool PageAllows(int32_t filter, int32_t page) {
  if (filter > 0) return page == filter;
  if (filter < 0) return page != -filter;
  return true;
}

// 2 unlocked, 1 locked, -1 a placeholder or no such entry.
int32_t GalleryState(int32_t entry) {
  const TitleData& d = TheTitleData;
  if (entry < 0 || static_cast<size_t>(entry) >= d.names.size()) return -1;
  if (d.names[entry].starts_with("*")) return -1;
  const uint8_t flags = static_cast<size_t>(entry) < d.flags.size() ? d.flags[entry] : 0;
  return flags != 0 ? 2 : 1;
}

// Positions beyond this are far off any screen; a record's numbers may be any integers, so cells
// are placed in 64 bits and held here, where the scaling and the wrapping into a picture cannot
// overflow.
constexpr int64_t kFarthestCoordinate = int64_t{1} << 24;

LONG Bounded(int64_t v) {
  return static_cast<LONG>(std::clamp(v, -kFarthestCoordinate, kFarthestCoordinate));
}

RECT Offset(RECT r, int64_t dx, int64_t dy) {
  return RECT{Bounded(r.left + dx), Bounded(r.top + dy), Bounded(r.right + dx),
              Bounded(r.bottom + dy)};
}

RECT ScreenRect(const RECT& canvas) {
  const double scale = CanvasScale;
  const auto left = static_cast<LONG>(std::trunc(canvas.left * scale)) + LetterboxRect.left;
  const auto top = static_cast<LONG>(std::trunc(canvas.top * scale)) + LetterboxRect.top;
  return RECT{left, top, left + static_cast<LONG>(std::trunc((canvas.right - canvas.left) * scale)),
              top + static_cast<LONG>(std::trunc((canvas.bottom - canvas.top) * scale))};
}

std::string OrDefault(const std::string& text, const char* star) {
  return text == "*" ? star : text;
}

// Loads the picture of one state and moves its source rectangle to start inside it. False when
// the picture cannot be had; a name refused for leaving bmp\title\ counts as such.
bool LoadStatePicture(TitleItem& item, int32_t state) {
  const std::string& name = item.pictures[state];
  if (name.empty()) return true;
  std::string relative;
  if (!JoinPicturePath("title", name.c_str(), relative)) return false;
  const char* path = BuildPath(PathKey::kBitmap, relative.c_str());
  D3DTexture* texture = nullptr;
  if (path == nullptr || FAILED(D3D_LoadTexture(path, &texture, 0, 0, D3DFMT_UNKNOWN,
                                                D3DX_FILTER_NONE, D3DPOOL_MANAGED, 0)))
    return false;
  item.textures[state] = texture;
  // A picture without area has no place to wrap into: its state is left undrawn.
  if (texture->width == 0 || texture->height == 0) {
    LogPrintf("Title: picture \"%s\" is empty; not drawn.", name.c_str());
    texture->Release();
    item.textures[state] = nullptr;
    return true;
  }
  RECT& source = item.source[state];
  const auto width = static_cast<LONG>(texture->width);
  const auto height = static_cast<LONG>(texture->height);
  const LONG left = ((source.left % width) + width) % width;
  const LONG top = ((source.top % height) + height) % height;
  source = Offset(source, left - source.left, top - source.top);
  return true;
}

std::unique_ptr<TitleItem> MakeCell(const TitleLayoutRecord& r, int32_t c, int32_t row,
                                    int32_t pick, int32_t rightPick, int32_t galleryEntry) {
  auto item = std::make_unique<TitleItem>();
  item->id = r.id;
  item->layer = r.layer;
  item->style = r.style;
  const RECT cell{0, 0, Bounded(r.width), Bounded(r.height)};
  const int64_t column = c, line = row;
  item->screen = ScreenRect(Offset(cell, column * r.columnStep + r.x, line * r.rowStep + r.y));
  for (int32_t s = 0; s < kTitleStateCount; ++s) {
    item->pictures[s] = OrDefault(r.pictures[s], "");
    item->source[s] =
        Offset(cell, column * r.width + r.source[s][0], line * r.height + r.source[s][1]);
  }
  item->script = OrDefault(r.script, "title");
  item->label = OrDefault(r.label, "");
  item->pick = r.galleryFilter == 1 ? -1 : pick;
  item->rightPick = rightPick;
  item->balloon = r.galleryFilter != -1 ? galleryEntry : -1;
  return item;
}

struct Cell {
  int32_t column, row;
};

// The cells a record visits, in its order, one at a time, up to its most cells and never more than
// a title screen can hold: a grid of a file may name billions of cells.
class CellWalk {
 public:
  explicit CellWalk(const TitleLayoutRecord& r)
      : r_(r),
        byColumn_(r.order == 2 || r.order == 3),
        outerCount_(std::max(byColumn_ ? r.columns : r.rows, 0)),
        innerCount_(std::max(byColumn_ ? r.rows : r.columns, 0)) {
    const int64_t wanted =
        std::min<int64_t>(std::max(r.mostCells, 0), int64_t{outerCount_} * innerCount_);
    left_ = std::min<int64_t>(wanted, kMostTitleCells);
    if (wanted > left_)
      LogPrintf("Title: item %d has more cells than a screen holds; %d are made.", r.id,
                kMostTitleCells);
  }

  std::optional<Cell> Next() {
    if (left_ == 0) return std::nullopt;
    --left_;
    const int32_t c = byColumn_ ? outer_ : inner_;
    const int32_t row = byColumn_ ? inner_ : outer_;
    if (++inner_ == innerCount_) {
      inner_ = 0;
      ++outer_;
    }
    if (r_.order == 1 || r_.order == 2) return Cell{c, row};
    if (r_.order == 3) return Cell{std::max(c, row), std::max(c, row)};
    return Cell{0, 0};
  }

 private:
  const TitleLayoutRecord& r_;
  const bool byColumn_;
  const int32_t outerCount_, innerCount_;
  int64_t left_ = 0;
  int32_t outer_ = 0, inner_ = 0;
};

// A counter that moves on after each cell, unless it is -1; held at the top of its range.
void MoveOn(int32_t& counter) {
  if (counter != -1 && counter != INT32_MAX) ++counter;
}

void AttachMotions(TitleItem& item, const std::vector<TitleMotionRecord>& motions) {
  for (const TitleMotionRecord& motion : motions)
    if (motion.id == item.id) item.motions.push_back(motion);
}

bool AddRecordItems(TitleMenu& menu, const TitleLayoutRecord& r,
                    const std::vector<TitleMotionRecord>& motions) {
  const int32_t page = GetTitlePage();  // -1 without a current entry
  if (!PageAllows(r.pageFilter, page)) return true;
  int32_t entry = page == 0 ? -1 : r.pick;
  int32_t pick = r.pick, rightPick = r.rightPick;
  CellWalk walk(r);
  while (const std::optional<Cell> cell = walk.Next()) {
    bool make = true;
    const int32_t cellEntry = entry;
    if (r.galleryFilter != -1) {
      make = GalleryState(entry) == r.galleryFilter;
      if (entry != INT32_MAX) ++entry;
    }
    if (make) {
      std::unique_ptr<TitleItem> item =
          MakeCell(r, cell->column, cell->row, pick, rightPick, cellEntry);
      for (int32_t s = 0; s < kTitleStateCount; ++s)
        if (!LoadStatePicture(*item, s)) return false;
      AttachMotions(*item, motions);
      menu.items.push_back(std::move(item));
    }
    MoveOn(pick);
    MoveOn(rightPick);
  }
  return true;
}

// The layout and motion files of `AddTitleItems`' first two steps; none when they fail.
std::optional<std::pair<std::vector<TitleLayoutRecord>, std::vector<TitleMotionRecord>>>
ReadItemFiles(const std::string& layoutName, const std::string& motionName) {
  const std::optional<FileBytes> layoutFile = ReadDataFile(layoutName);
  if (!layoutFile || layoutFile->size == 0) return std::nullopt;
  std::vector<TitleMotionRecord> motions;
  if (!motionName.empty() && DataFileExists(motionName)) {
    const std::optional<FileBytes> motionFile = ReadDataFile(motionName);
    if (!motionFile || motionFile->size == 0) return std::nullopt;
    motions = ReadTitleMotionRecords(motionFile->data.get(), motionFile->size, motionName.c_str());
  }
  return std::pair{
      ReadTitleLayoutRecords(layoutFile->data.get(), layoutFile->size, layoutName.c_str()),
      std::move(motions)};
}

}  // namespace

bool AddTitleItems(TitleMenu& menu, const std::vector<TitleLayoutRecord>& layout,
                   const std::vector<TitleMotionRecord>& motions) {
  for (const TitleLayoutRecord& record : layout)
    if (!AddRecordItems(menu, record, motions)) return false;
  return true;
}

void AddItem(const char* layoutPattern, int32_t number, const char* motionPattern) {
  if (TheTitleMenu == nullptr) return;
  const std::optional<std::string> layoutName = FormatPattern(layoutPattern, number);
  const std::optional<std::string> motionName = FormatPattern(motionPattern, number);
  const auto files =
      layoutName && motionName ? ReadItemFiles(*layoutName, *motionName) : std::nullopt;
  if (!files || !AddTitleItems(*TheTitleMenu, files->first, files->second))
    LogPrintf("%s", kAddItemError);
}

void AdvanceTitleMotions(TitleMenu& menu, double step) {
  menu.hoverTime += step;
  for (const std::unique_ptr<TitleItem>& item : menu.items) {
    for (TitleMotionRecord& motion : item->motions) {
      if (motion.duration == 0) continue;
      motion.clock = static_cast<float>(motion.clock + step);
      if (motion.clock >= motion.start + motion.duration) motion.duration = 0;
    }
  }
}

namespace {

bool TitleItemsContains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

template <typename Wanted>
int32_t LastItemAt(const TitleMenu& menu, POINT point, Wanted wanted) {
  for (size_t i = menu.items.size(); i-- > 0;)
    if (TitleItemsContains(menu.items[i]->screen, point) && wanted(*menu.items[i]))
      return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

int32_t TopItemAt(const TitleMenu& menu, POINT point) {
  return LastItemAt(menu, point, [](const TitleItem&) { return true; });
}

int32_t TopPickableItemAt(const TitleMenu& menu, POINT point) {
  return LastItemAt(menu, point, [](const TitleItem& item) { return item.pick != -1; });
}

int32_t TopRightPickableItemAt(const TitleMenu& menu, POINT point) {
  return LastItemAt(menu, point, [](const TitleItem& item) { return item.rightPick != -1; });
}

void UpdateHover(TitleMenu& menu, POINT point) {
  int32_t hover = TopItemAt(menu, point);
  if (menu.pressed >= 0 && static_cast<size_t>(menu.pressed) < menu.items.size())
    hover = TitleItemsContains(menu.items[menu.pressed]->screen, point) ? menu.pressed : -1;
  if (hover == menu.hover) return;
  menu.hover = hover;
  menu.hoverTime = 0;
  menu.balloon.reset();
}

bool PickItem(TitleMenu& menu, POINT point) {
  const int32_t index = TopPickableItemAt(menu, point);
  if (index < 0) {
    menu.pressed = -1;
    UpdateHover(menu, point);
    return false;
  }
  const bool chosen = menu.pressed == index;
  if (chosen) {
    menu.chosen = menu.run = index;
    SetScriptVar("Result", menu.items[index]->pick);
  }
  menu.hover = index;
  menu.pressed = -1;
  return chosen;
}

bool RightPickItem(TitleMenu& menu, POINT point) {
  const int32_t index = TopRightPickableItemAt(menu, point);
  if (index < 0) return false;
  menu.run = index;
  SetScriptVar("Result", menu.items[index]->rightPick);
  return true;
}
