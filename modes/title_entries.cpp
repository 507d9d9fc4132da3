// Title entries: their fitted fonts and the list order.
#include "modes/title_entries.h"

#include <algorithm>

#include "core/utilities.h"
#include "gamedata/item_id.h"
#include "gamedata/item_records.h"
#include "media/fonts/d3d_font.h"

namespace orvane::usual {
namespace {

constexpr int32_t kSmallestHeight = 5;
constexpr uint32_t kFitsNarrowSlot = 2;

int32_t scaled(float units, float scale) {
  return static_cast<int32_t>(RoundHalfEvenF(units * scale));
}

// A font that could not be made measures nothing, so the search goes on to the next height.
int32_t width_of(const std::string& text, const SharedFont& font) {
  if (!font) return 0;
  int32_t width = 0, height = 0;
  font->GetTextExtent(text.c_str(), &width, &height);
  return width;
}

// The low 16 bits read as signed, so 0xFFFF gives -1. The list order takes 0 as no item.
int16_t item_number(const item_t& item) { return static_cast<int16_t>(item.id & 0xFFFF); }

// An item without a record sorts by its own number, compared directly with the sort numbers of
// items that have one.
int32_t item_key(const item_t& item) {
  return item.info != nullptr ? item.info->sort_number : item_number(item);
}

}  // namespace

// Members are initialised in the order the struct declares them, and base_font reads base_height,
// so base_height must stay declared before it.
title_font_set_t::title_font_set_t(float scale)
    : base_height(scaled(15.0f, scale)),
      wide_width(scaled(160.0f, scale)),
      narrow_width(scaled(58.0f, scale)),
      base_font(GetSharedFont(base_height, kInterfaceFaceGothic, true)) {}

SharedFont title_font_set_t::font_of(int32_t height) {
  SharedFont& font = fonts_by_height[height];
  if (!font) font = GetSharedFont(height, kInterfaceFaceGothic, true);
  return font;
}

// Each pass tests the width of the font chosen before it, then steps one height down. At scale 1,
// a name 172 wide at height 15, 165 at 14 and 158 at 13 gets height 13, the first within 160.
SharedFont fit_title_font(const std::string& name, title_font_set_t& fonts) {
  SharedFont font = fonts.base_font;
  int32_t width = width_of(name, font);
  for (int32_t height = fonts.base_height - 1; height >= kSmallestHeight; --height) {
    if (width <= fonts.wide_width) break;
    font = fonts.font_of(height);
    width = width_of(name, font);
  }
  return font;
}

title_entry_t make_title_entry(uint32_t typed_id, title_font_set_t& fonts) {
  title_entry_t entry{title_ref_t(typed_id), {}, {}, nullptr};
  entry.name = entry.title.name();
  entry.description = entry.title.description();
  // The font is fitted to the name, so the name must be filled in first.
  entry.font = fit_title_font(entry.name, fonts);
  return entry;
}

// The rule for one kind applies only when both entries are of that kind; a mixed pair falls
// through to the typed ids, which alone decide how the kinds stand to each other.
bool title_entry_less(const title_entry_t& a, const title_entry_t& b) {
  const title_ref_t& x = a.title;
  const title_ref_t& y = b.title;
  if (x.title != nullptr && y.title != nullptr) {
    if (x.title->sort_key != y.title->sort_key) return x.title->sort_key < y.title->sort_key;
    return x.title->id < y.title->id;
  }
  if (x.race != nullptr && y.race != nullptr) return x.race->race < y.race->race;
  if (item_number(x.item) != 0 && item_number(y.item) != 0) {
    if (item_key(x.item) != item_key(y.item)) return item_key(x.item) < item_key(y.item);
    return item_less(item_id::from_bits(x.item.id), item_id::from_bits(y.item.id));
  }
  return x.id < y.id;
}

std::vector<title_entry_t> build_title_entries(const std::vector<title_ref_t>& owned,
                                               title_font_set_t& fonts) {
  std::vector<title_entry_t> entries;
  entries.reserve(owned.size());
  for (const title_ref_t& title : owned) entries.push_back(make_title_entry(title.id, fonts));
  // Entries that compare equal, such as a title owned twice, keep the order they had in the owned
  // list.
  std::stable_sort(entries.begin(), entries.end(), title_entry_less);
  return entries;
}

std::vector<title_entry_t> filter_title_entries(const std::vector<title_entry_t>& entries,
                                                bool wide) {
  std::vector<title_entry_t> kept;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
               [wide](const title_entry_t& entry) {
                 const title_ref_t& title = entry.title;
                 if (wide) return title.fits_slot_0_2();
                 // An entry without a title row is never kept for a narrow slot, whatever its race
                 // or item.
                 return title.title != nullptr && (title.title->flags & kFitsNarrowSlot) != 0;
               });
  return kept;
}

}  // namespace orvane::usual
