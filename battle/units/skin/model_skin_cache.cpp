// The model skins' model_skin_files by model file.
#include "battle/units/skin/model_skin_cache.h"

#include "battle/units/skin/file_cache.h"

namespace orvane::battle {

namespace {

// Keeps one store of animation lengths for all model skins, made on first use and reached through
// the lookup and clear functions below.
file_cache_t<model_skin_cache_entry_t>& model_skin_files() {
  static file_cache_t<model_skin_cache_entry_t> entries;
  return entries;
}

}  // namespace

std::shared_ptr<model_skin_cache_entry_t> model_skin_cache_entry(const std::string& file) {
  return model_skin_files().entry(file);
}

void clear_model_skin_cache() { model_skin_files().clear(); }

}  // namespace orvane::battle
