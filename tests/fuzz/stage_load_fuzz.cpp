// Fuzzes stage files: any bytes become the stage file "btl00001" of a new battle over the sample
// pack's tables and fields, from one seed each run; the load runs its records or throws, and a
// field change into each field it loaded follows. No frame is played; the camera, the positions and
// the placed units' numbers must then be finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/units/install_battle_units.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/random.h"
#include "core/whole_file.h"
#include "gamedata/player/user.h"
#include "platform/fs/paths.h"
#include "script/script_vars.h"
#include "tests/fuzz/battle_finite.h"
#include "tests/media/test_device.h"

namespace {

// A battle is a game mode on the headless device.
bool SetUpOnce() {
  LogEnabled = 0;
  if (media_test::CreateTestDevice(64, 36) != D3D_OK) std::abort();
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
  ThePack().JoinMergeThreads();
  InstallBattleServices();
  InstallBattleUnitServices();
  SetScriptVar("PlayerID", 10);
  // The stage file is written into the data folder beside the program.
  const std::filesystem::path stage = platform::ToDiskPath(BuildPath(PathKey::kData, "btl00001"));
  std::filesystem::create_directories(stage.parent_path());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpOnce();
  (void)ready;
  const char* path = BuildPath(PathKey::kData, "btl00001");
  if (path == nullptr || !WriteWholeFile(path, data, static_cast<uint32_t>(size))) return 0;
  GetRandomState() = {123456789, 362436069, 521288629, 88675123};
  orvane::usual::clear_users();
  auto* battle = new orvane::battle::system_t("fuzz");
  try {
    battle->load_stage(1);
  } catch (const std::exception&) {
  }
  // Entering each field turns its reservations into units, boxes and stashes.
  std::vector<int32_t> loaded;
  for (const auto& [number, field] : battle->fields) loaded.push_back(number);
  for (const int32_t number : loaded) {
    try {
      battle->change_field(number, 0, 1, 1);
    } catch (const std::exception&) {
    }
  }
  fuzz::require_finite_battle(*battle);
  delete battle;
  return 0;
}
