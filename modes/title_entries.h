// The titles the title page shows: one entry per title with its name, description and a font small
// enough for the name to fit a wide part box, the fonts those entries share, and the list order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/title_ref.h"
#include "menu2/shared_font.h"

namespace orvane::usual {

// The page's fonts, measured in pixels at the scale s.
struct title_font_set_t {
  explicit title_font_set_t(float scale);

  // The shared font of that height, kept in the cache until the cache is cleared.
  SharedFont font_of(int32_t height);

  int32_t base_height;   // round(15 s)
  int32_t wide_width;    // round(160 s)
  int32_t narrow_width;  // round(58 s)
  SharedFont base_font;
  std::map<int32_t, SharedFont> fonts_by_height;  // only while entries are built
};

struct title_entry_t {
  title_ref_t title;
  std::string name;
  std::string description;
  SharedFont font;

  // The low 24 bits of the typed id: 0 is no title.
  uint32_t number() const { return title.number(); }
};

// The smallest font needed, from the base height down to height 5, for the name to be no wider than
// the wide width; at height 5 it stays even when the name is still too wide.
SharedFont fit_title_font(const std::string& name, title_font_set_t& fonts);
title_entry_t make_title_entry(uint32_t typed_id, title_font_set_t& fonts);
// The list order: title rows by their sort key and id, enemy titles by race, weapon titles by the
// item's sort number, anything else by the typed id.
bool title_entry_less(const title_entry_t& a, const title_entry_t& b);
// One entry per owned title, stable-sorted into the list order.
std::vector<title_entry_t> build_title_entries(const std::vector<title_ref_t>& owned,
                                               title_font_set_t& fonts);
// The entries that fit a wide slot (0 and 2) or a narrow one (1 and 3), in their order.
std::vector<title_entry_t> filter_title_entries(const std::vector<title_entry_t>& entries,
                                                bool wide);

}  // namespace orvane::usual
