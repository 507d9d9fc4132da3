/*
 * Keeps the data of menu cells and draws their text. The setters advance a change counter when a
 * value differs, and DrawText compares that counter, the font and the cell size with the stored
 * layout to decide whether to measure again. Copies start without a stored layout, while moves
 * carry it along. The default draw picks the colour by state and leaves placement to DrawText.
 */
#include "menu2/menu2_item.h"

#include <new>

#include "media/fonts/d3d_font.h"

namespace menu2 {

// The shift pushes each channel's lowest bit into its neighbour, and the mask removes it:
// 0xFF734D44 gives 0xFF392622.
D3DCOLOR HalveColour(D3DCOLOR colour) {
  return (colour & 0xFF000000u) | ((colour >> 1) & 0x7F7F7F);
}

std::array<D3DCOLOR, 3> DefaultItemColours = {0xFF734D44u, HalveColour(0xFF734D44u),
                                              HalveColour(0xFF734D44u)};

// The level is stored even without regions. With regions it is used as an index, so it must be 0
// to 3.
void ClipScope::Apply(int32_t newLevel) {
  level = newLevel;
  if (region != nullptr) BeginClip(&guard, region[level]);
}

void restore_clip_rect(ClipScope& scope, int32_t rememberedLevel) {
  if (scope.level != rememberedLevel) scope.Apply(rememberedLevel);
}

CMenu2Item::CMenu2Item() : colours(DefaultItemColours) {}

// A copy measures again: the cache belongs to the item it was made for.
CMenu2Item::CMenu2Item(const CMenu2Item& other)
    : text(other.text),
      help(other.help),
      colours(other.colours),
      flags(other.flags),
      value(other.value),
      changeCounter(other.changeCounter) {}

// Text, counter and layout move together, so the layout still matches in its new place.
CMenu2Item::CMenu2Item(CMenu2Item&& other) noexcept
    : text(std::move(other.text)),
      help(std::move(other.help)),
      colours(other.colours),
      flags(other.flags),
      value(other.value),
      changeCounter(other.changeCounter),
      cache_(std::move(other.cache_)) {}

CMenu2Item& CMenu2Item::operator=(const CMenu2Item& other) {
  if (this == &other) return *this;
  text = other.text;
  help = other.help;
  colours = other.colours;
  flags = other.flags;
  value = other.value;
  changeCounter = other.changeCounter;
  // Two items can share a counter value with different texts, for instance both at 1, so the old
  // layout would pass as current if kept.
  cache_.reset();
  return *this;
}

CMenu2Item& CMenu2Item::operator=(CMenu2Item&& other) noexcept {
  if (this == &other) return *this;
  text = std::move(other.text);
  help = std::move(other.help);
  colours = other.colours;
  flags = other.flags;
  value = other.value;
  changeCounter = other.changeCounter;
  cache_ = std::move(other.cache_);
  return *this;
}

CMenu2Item::~CMenu2Item() = default;

CMenu2Item CMenu2Item::Construct(const char* text, uint32_t flags, int32_t value,
                                 const char* help) {
  CMenu2Item item;
  // A std::string can't be built from null, so null becomes an empty text.
  item.text = text != nullptr ? text : "";
  item.help = help != nullptr ? help : "";
  item.flags = flags;
  item.value = value;
  return item;
}

CMenu2Item CMenu2Item::ConstructColored(const char* text, uint32_t flags, D3DCOLOR colour,
                                        int32_t value, const char* help) {
  CMenu2Item item = Construct(text, flags, value, help);
  item.colours = {colour, HalveColour(colour), HalveColour(colour)};
  return item;
}

void CMenu2Item::Destroy() {
  cache_.reset();
  text.clear();
  help.clear();
}

// The wrap skips 0, the value a new TextLayoutCache starts with.
void CMenu2Item::Changed() { changeCounter = changeCounter == UINT32_MAX ? 1 : changeCounter + 1; }

void CMenu2Item::SetColor(D3DCOLOR colour) {
  const std::array<D3DCOLOR, 3> next = {colour, HalveColour(colour), HalveColour(colour)};
  // The counter moves once per differing slot: white to black advances it by 3, the same colour
  // not at all.
  for (size_t i = 0; i < next.size(); ++i) {
    if (colours[i] == next[i]) continue;
    colours[i] = next[i];
    Changed();
  }
}

void CMenu2Item::SetText(const char* newText) {
  const char* value = newText != nullptr ? newText : "";
  if (text == value) return;
  text = value;
  Changed();
}

void CMenu2Item::SetFlags(uint32_t newFlags) {
  if (flags == newFlags) return;
  flags = newFlags;
  Changed();
}

void CMenu2Item::DrawText(D3DCOLOR colour, const SDrawParam& params, const float* offset) const {
  D3DFont* font = params.font;
  if (font == nullptr) return;
  font->colour = colour;
  const float offsetX = offset != nullptr ? offset[0] : 0.0f;
  const float offsetY = offset != nullptr ? offset[1] : 0.0f;
  // Only left and top together are plain. With no vertical bit the text is centred vertically, so
  // flags of 0 take the cached path.
  const bool plain = (flags & (kItemHorizontalBits | kItemVerticalBits)) == kItemTop;
  // If the allocation fails, the text is drawn at the cell's top left instead.
  if (!plain && cache_ == nullptr) cache_.reset(new (std::nothrow) TextLayoutCache);
  if (plain || cache_ == nullptr) {
    font->Draw(text.c_str(), static_cast<int32_t>(params.x + offsetX + 0.5f),
               static_cast<int32_t>(params.y + offsetY + 0.5f), true);
    return;
  }
  TextLayoutCache& cache = *cache_;
  // A direct write to the public text doesn't move the counter; SetText does.
  if (cache.changeCounter != changeCounter || cache.font != font ||
      cache.cellWidth != params.width || cache.cellHeight != params.height) {
    cache.changeCounter = changeCounter;
    cache.font = font;
    cache.cellWidth = params.width;
    cache.cellHeight = params.height;
    int32_t tw = 0, th = 0;
    font->GetTextExtent(text.c_str(), &tw, &th);
    const uint32_t horizontal = flags & kItemHorizontalBits;
    const uint32_t vertical = flags & kItemVerticalBits;
    // Text 80 wide in a cell of 200 starts at 60 centred and 120 right. Wider text gets a negative
    // offset and overhangs the cell.
    cache.x = horizontal == kItemCentred ? (params.width - tw) * 0.5f
              : horizontal == kItemRight ? params.width - tw
                                         : 0.0f;
    cache.y = vertical == kItemTop      ? 0.0f
              : vertical == kItemBottom ? params.height - th
                                        : (params.height - th) * 0.5f;
  }
  // The caller's offset stays out of the cache, so moving text isn't measured again.
  font->Draw(text.c_str(), static_cast<int32_t>(params.x + cache.x + offsetX + 0.5f),
             static_cast<int32_t>(params.y + cache.y + offsetY + 0.5f), true);
}

void CDefaultDraw::operator()(const CMenu2&, const CMenu2Item::SDrawParam& params) const {
  if (params.item != nullptr)
    params.item->DrawText(params.item->colours[params.state], params, nullptr);
}

}  // namespace menu2
