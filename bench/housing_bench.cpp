// One frame of the player's queries on the sample studio holding 60 placed objects: a walking step
// of 0.27 units, the look ahead, the unit under the player and three picked cells, as a share of a
// 60 Hz frame (goal 0.5 % or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/seconds_of.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "gamedata/guild_tables.h"
#include "guild/guild_state.h"
#include "guild/housing_maps.h"
#include "guild/housing_queries.h"
#include "guild/housing_walking.h"
#include "platform/fs/paths.h"

namespace {

using namespace pellix;

constexpr int kObjects = 60;
constexpr double kFrame = 1.0 / 60;
constexpr int32_t kFixtures[] = {31, 32, 34, 36, 38};

struct Studio {
  MapDefinition definition;
  CObject player;
  int step = 0;

  Studio() {
    LogEnabled = 0;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
    ThePack().JoinMergeThreads();
    orvane::reload_guild_tables();
    TheGuild().currentMapTag = CreateMapData(kStudioTag, definition, 210, 0, 0);
    for (int i = 0; i < kObjects; ++i) {
      const int32_t col = 1 + i % 6, row = 1 + (i / 6) % 4;
      CreateObjData(definition, kFixtures[i % 5], col, row, 0);
    }
    player.SetPosV(CellCenter(definition, {3, 4}));
    player.SetDirID(1);
  }

  // The queries of one frame; the player walks to and fro along a wall and among the objects.
  size_t Frame() {
    const float along = (step++ / 20) % 2 == 0 ? 0.27f : -0.27f;
    MoveCharacter(D3DXVECTOR3(along, 0, 0.1f * along), definition, player);
    std::vector<int32_t> tags, directions;
    LookAhead(definition, player, tags, directions);
    int32_t linked = 0;
    const Cell under = CellOfPoint(definition, player.GetPos());
    size_t hits = tags.size() + GetCellUnit(definition, under.col, under.row, &linked);
    const D3DXVECTOR3 eye = player.GetPos() + D3DXVECTOR3(0, 12, -10);
    for (const Cell cell : {Cell{2, 2}, Cell{3, 3}, Cell{5, 1}}) {
      const D3DXVECTOR3 toward = CellCenter(definition, cell) - eye;
      hits += PickCell(GetObjectAtCell(cell.col, cell.row), definition, cell, eye, toward);
    }
    return hits;
  }
};

Studio& TheStudio() {
  static Studio studio;
  return studio;
}

void BM_PlayerQueriesFrame(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TheStudio().Frame());
}
BENCHMARK(BM_PlayerQueriesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Studio& studio = TheStudio();
  double best = 1e9;
  for (int round = 0; round < 2000; ++round)
    best = std::min(best, SecondsOf([&] { return studio.Frame(); }));
  std::printf(
      "player queries on the studio with %d objects: %.2f us, %.3f %% of a 60 Hz frame "
      "(goal 0.5 %%)\n",
      kObjects, best * 1e6, best / kFrame * 100);
  return 0;
}
