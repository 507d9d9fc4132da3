// The causes already logged, kept for the run.
#include "core/log_once.h"

bool CauseRecord::FirstTime(std::string_view cause) {
  const std::lock_guard hold(lock_);
  if (seen_.size() >= most_ || seen_.contains(cause)) return false;
  seen_.emplace(cause);
  return true;
}

bool FirstTimeOf(std::string_view cause) {
  static CauseRecord causes(4096);
  return causes.FirstTime(cause);
}
