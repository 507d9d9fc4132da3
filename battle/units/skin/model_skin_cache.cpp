// The model skins' cache by model file.
#include "battle/units/skin/model_skin_cache.h"

#include "battle/units/skin/file_cache.h"

namespace orvane::battle {

namespace {

file_cache_t<model_skin_cache_entry_t>& cache() {
  static file_cache_t<model_skin_cache_entry_t> entries;
  return entries;
}

}  // namespace

std::shared_ptr<model_skin_cache_entry_t> model_skin_cache_entry(const std::string& file) {
  return cache().entry(file);
}

void clear_model_skin_cache() { cache().clear(); }

}  // namespace orvane::battle
