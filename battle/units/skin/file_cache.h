// What skins learn of a skin file, kept per file name until the battle's data is emptied; skins
// share an entry with the cache, so that emptying it never pulls an entry from under a skin.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace orvane::battle {

template <typename Entry>
class file_cache_t {
 public:
  // The entry of the file, made on first use.
  std::shared_ptr<Entry> entry(const std::string& file) {
    std::shared_ptr<Entry>& found = entries_[file];
    if (!found) found = std::make_shared<Entry>();
    return found;
  }
  void clear() { entries_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

}  // namespace orvane::battle
