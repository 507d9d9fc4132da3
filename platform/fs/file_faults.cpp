// The failing-disk seam of the whole-file writes.
#include "platform/fs/file_faults.h"

#include <utility>

namespace platform {

namespace {

std::function<bool(FileStep)>& FaultHook() {
  static std::function<bool(FileStep)> hook;
  return hook;
}

}  // namespace

void SetFileFaultHook(std::function<bool(FileStep)> hook) { FaultHook() = std::move(hook); }

bool FileStepFails(FileStep step) {
  const std::function<bool(FileStep)>& hook = FaultHook();
  return hook && hook(step);
}

}  // namespace platform
