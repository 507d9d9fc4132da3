// `model_skin_cache`: the length of each animation set of each model file that model skins have
// played, kept for the battle's data.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace orvane::battle {

struct model_skin_cache_entry_t {
  std::map<std::string, double> lengths;  // seconds, by animation set
};

// The entry of the model file, made on first use. Skins share it with the cache.
std::shared_ptr<model_skin_cache_entry_t> model_skin_cache_entry(const std::string& file);
// Forgets every entry (with the battle's data).
void clear_model_skin_cache();

}  // namespace orvane::battle
