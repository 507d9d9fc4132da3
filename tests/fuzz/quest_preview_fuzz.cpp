// Fuzzes the reward preview of a battle stage: any bytes are walked as stage records over the
// sample pack's tables; the walk ends, and the shared generator is as it was before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "battle/mode/stage_rewards.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/random.h"
#include "platform/fs/paths.h"

namespace {

bool SetUpOnce() {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
  ThePack().JoinMergeThreads();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpOnce();
  (void)ready;
  GetRandomState() = {5, 6, 7, 8};
  orvane::battle::stage_rewards_t rewards;
  orvane::battle::add_stage_rewards_quietly(std::span<const uint8_t>(data, size), rewards);
  const RandomState after = GetRandomState();
  if (after.x != 5 || after.y != 6 || after.z != 7 || after.w != 8) std::abort();
  return 0;
}
