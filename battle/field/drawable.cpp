// A drawable's registration.
#include "battle/field/drawable.h"

#include <algorithm>

#include "battle/field/draw_list.h"

namespace orvane::field {

// A drawable in no list has a null `list`, which unregister refuses, so destroying it changes
// nothing.
drawable_t::~drawable_t() { unregister(this, list); }

bool drawable_t::update(system_t&, double) { return true; }

bool drawable_t::unregister(drawable_t* drawable, draw_list_t* list) {
  if (drawable == nullptr || list == nullptr || drawable->list != list) return false;
  drawable->list = nullptr;
  auto& entries = list->entries;
  // Entries are found by pointer, since sorting moves them. Erasing shifts the later ones down, so
  // an index into the list may then name another drawable.
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.drawable == drawable; });
  if (found != entries.end()) entries.erase(found);
  return true;
}

}  // namespace orvane::field
