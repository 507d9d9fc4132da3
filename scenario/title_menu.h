// The title menu: the picture items the title script adds (each a cell of a layout record, with
// its textures, rectangles, pick values and motions), the pointer's hover, press and pick, and the
// indexes the title process serves.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu2/balloon.h"
#include "platform/win32/types.h"
#include "scenario/title_cursor.h"
#include "scenario/title_item_files.h"

class D3DTexture;

struct TitleItem {
  TitleItem() = default;
  TitleItem(const TitleItem&) = delete;
  TitleItem& operator=(const TitleItem&) = delete;
  ~TitleItem();  // releases the textures

  int32_t id = 0;
  std::array<D3DTexture*, kTitleStateCount> textures{};  // each held; null: the state has none
  std::array<std::string, kTitleStateCount> pictures;
  int32_t layer = 0;
  int32_t style = 0;
  RECT screen{};  // on the back buffer
  std::array<RECT, kTitleStateCount> source{};
  std::string script;  // the module a pick runs
  std::string label;   // empty: a pick only sets "Result"
  int32_t pick = -1;
  int32_t rightPick = -1;
  int32_t balloon = -1;  // the gallery entry whose balloon text it shows; -1 none
  std::vector<TitleMotionRecord> motions;
};

inline constexpr int32_t kTitleStyleShadow = 1;
inline constexpr int32_t kTitleStyleGlow = 2;
inline constexpr int32_t kTitleStyleDim = 4;
inline constexpr int32_t kTitleLayerCount = 16;

enum TitleItemState : int32_t { kTitleNormal = 0, kTitleHover = 1, kTitlePressed = 2 };

struct TitleMenu {
  std::vector<std::unique_ptr<TitleItem>> items;
  int32_t batchStart = 0;
  double hoverTime = 0;  // seconds on the hover item
  int32_t hover = -1, pressed = -1, chosen = -1, run = -1, lastRun = -1;
  bool rightHeld = false;
  bool exitRequest = false;
  bool drawnThisUpdate = false;
  double mouseDelay = 0;  // seconds in which key and button presses are still ignored
  BalloonPtr balloon;     // the hover balloon of a gallery item
  CCursor cursor;

  // Every index back to -1.
  void ForgetIndexes();
};

// The one title menu, made by `InitTitle`; null before it and after its process ends.
extern std::unique_ptr<TitleMenu> TheTitleMenu;

// `AddItem`: the layout file (and the optional motion file) named by the patterns, given the
// number when it is 0 or more; logs "Title: AddItem error." when they cannot be read or a picture
// fails. Nothing without a title menu.
void AddItem(const char* layoutPattern, int32_t number, const char* motionPattern);
// The items of the records, appended to the menu; false at the first failure (items made before
// it stay).
bool AddTitleItems(TitleMenu& menu, const std::vector<TitleLayoutRecord>& layout,
                   const std::vector<TitleMotionRecord>& motions);

// The hover time and every running motion's clock move on by the step.
void AdvanceTitleMotions(TitleMenu& menu, double step);

// The last item (in list order) whose rectangle holds the point; -1 when none.
int32_t TopItemAt(const TitleMenu& menu, POINT point);
int32_t TopPickableItemAt(const TitleMenu& menu, POINT point);
int32_t TopRightPickableItemAt(const TitleMenu& menu, POINT point);
void UpdateHover(TitleMenu& menu, POINT point);
// Left button up: whether an item was chosen ("Result" then holds its pick value).
bool PickItem(TitleMenu& menu, POINT point);
// Right button down: whether an item with a right-pick value was under the pointer.
bool RightPickItem(TitleMenu& menu, POINT point);

struct TitleColour {
  float r = 1, g = 1, b = 1, a = 1;
};

// Where the item's motions put it in a state: offset in canvas pixels, scale, turn and colour.
struct TitlePlacement {
  float dx = 0, dy = 0;
  float scaleX = 1, scaleY = 1;
  float turn = 0;  // radians
  TitleColour colour;
};

// The active motions in the state, in order; of a run of records of one kind only the first
// active one applies.
TitlePlacement PlaceTitleItem(const TitleItem& item, int32_t state);

// Draws the item in the state (or the next lower one it has a picture for), with the glow's alpha
// (0..255); a hovered gallery item opens its balloon once the hover time reaches "BalloonTime".
void DrawTitleItem(TitleMenu& menu, const TitleItem& item, int32_t state, int32_t glowAlpha);
