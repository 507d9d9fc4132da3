#include "gamedata/table_kinds.h"

#include <mutex>

namespace orvane {
namespace {

struct kinds_t {
  std::mutex lock;
  std::vector<table_kind_t> list;
};

// Made on first use: tables note themselves during static initialisation.
kinds_t& kinds() {
  static kinds_t made;
  return made;
}

}  // namespace

void note_table_kind(const char* file, bool holds_rows) {
  kinds_t& all = kinds();
  const std::lock_guard guard(all.lock);
  all.list.push_back({file, holds_rows});
}

std::vector<table_kind_t> table_kinds() {
  kinds_t& all = kinds();
  const std::lock_guard guard(all.lock);
  return all.list;
}

}  // namespace orvane
