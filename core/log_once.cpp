// The causes already logged, kept for the run.
#include "core/log_once.h"

#include <mutex>
#include <set>
#include <string>

namespace {

// Beyond this many causes nothing new is logged: the record of causes must not grow without end.
constexpr size_t kMostCauses = 4096;

}  // namespace

bool FirstTimeOf(std::string_view cause) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> seen;
  const std::lock_guard hold(lock);
  if (seen.size() >= kMostCauses || seen.contains(cause)) return false;
  seen.emplace(cause);
  return true;
}
