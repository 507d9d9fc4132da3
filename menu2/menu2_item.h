// `menu2::CMenu2Item`: the record of one menu cell (texts, state colours, flags, a user value and a
// change counter), its cell address `menu2::GridT`, and what the item-draw and balloon callbacks
// receive. The item keeps where its aligned text goes, measured once per text, font and cell size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "menu2/clip_guard.h"
#include "menu2/shared_font.h"
#include "platform/d3d9/d3d9.h"

namespace menu2 {

class CMenu2;

struct GridT {
  int32_t column = 0;
  int32_t row = 0;
  bool operator==(const GridT&) const = default;
};

// Item flags.
inline constexpr uint32_t kItemNoCursor = 0x2;
inline constexpr uint32_t kItemSkipped = 0x8;
inline constexpr uint32_t kItemRefusesDecide = 0x10;
inline constexpr uint32_t kItemRefusesCancel = 0x20;
inline constexpr uint32_t kItemNoHover = 0x100;
inline constexpr uint32_t kItemCentred = 0x10000;
inline constexpr uint32_t kItemRight = 0x20000;
inline constexpr uint32_t kItemTop = 0x100000;
inline constexpr uint32_t kItemBottom = 0x200000;
inline constexpr uint32_t kItemHorizontalBits = 0x30000;
inline constexpr uint32_t kItemVerticalBits = 0x300000;

// One of a menu's clip regions (four canvas rectangles: both axes, vertical only, horizontal only,
// nothing) with the level in force, on one clipping guard.
struct ClipScope {
  ClipGuard guard;
  const RECT* region = nullptr;
  int32_t level = 0;

  // Makes the level current and clips to its rectangle.
  void Apply(int32_t newLevel);
};

// Ends a level switch made inside an item draw: the remembered level comes back when it differs.
void restore_clip_rect(ClipScope& scope, int32_t rememberedLevel);

// The text offset of an aligned item, valid while the counter, font and cell size match.
struct TextLayoutCache {
  uint32_t changeCounter = 0;
  const D3DFont* font = nullptr;
  float cellWidth = 0.0f, cellHeight = 0.0f;
  float x = 0.0f, y = 0.0f;
};

class CMenu2Item {
 public:
  // What the item draw gets for one cell; the state is 0 in the top group and focused, 1 in the
  // top group, 2 elsewhere.
  struct SDrawParam {
    D3DFont* font = nullptr;
    const CMenu2Item* item = nullptr;
    int32_t state = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    ClipScope* clip = nullptr;
  };
  struct SBalloonParam {
    const CMenu2Item* item = nullptr;
    int32_t state = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  };

  CMenu2Item();
  CMenu2Item(const CMenu2Item& other);
  CMenu2Item(CMenu2Item&& other) noexcept;
  CMenu2Item& operator=(const CMenu2Item& other);
  CMenu2Item& operator=(CMenu2Item&& other) noexcept;
  ~CMenu2Item();

  static CMenu2Item Construct(const char* text, uint32_t flags = 0, int32_t value = 0,
                              const char* help = nullptr);
  static CMenu2Item ConstructColored(const char* text, uint32_t flags, D3DCOLOR colour,
                                     int32_t value = 0, const char* help = nullptr);
  void Destroy();

  // Colour [0] and the halved colour for the other two states.
  void SetColor(D3DCOLOR colour);
  void SetText(const char* text);
  void SetFlags(uint32_t flags);
  // Draws the text at the cell as its alignment bits say; `offset` is added when given.
  void DrawText(D3DCOLOR colour, const SDrawParam& params, const float* offset) const;

  const TextLayoutCache* measureCache() const { return cache_.get(); }

  std::string text;
  std::string help;
  std::array<D3DCOLOR, 3> colours{};
  uint32_t flags = 0;
  int32_t value = 0;
  uint32_t changeCounter = 1;

 private:
  void Changed();

  mutable std::unique_ptr<TextLayoutCache> cache_;
};

// Red, green and blue each halved; alpha kept.
D3DCOLOR HalveColour(D3DCOLOR colour);
// The colours new items copy.
extern std::array<D3DCOLOR, 3> DefaultItemColours;

// The default item draw: the text in the state's colour.
struct CDefaultDraw {
  void operator()(const CMenu2&, const CMenu2Item::SDrawParam& params) const;
};

}  // namespace menu2
