// The sample's guild hall as a test that plays the whole program sees it: the live scene, the
// player's figure, whether the hall waits for the player, and the figure put on a cell.
#pragma once

#include "core/process.h"
#include "guild/guild_process.h"
#include "guild/guild_scene.h"
#include "guild/housing_geometry.h"
#include "guild/schedule.h"

namespace display_test {

inline pellix::CObject* HallHero() {
  pellix::CGuild* hall = pellix::LiveGuildScene();
  return hall != nullptr ? hall->player.lock().get() : nullptr;
}

// The hall is on top and takes the player's input: no piece held, no action under way.
inline bool HallWaitsForThePlayer() {
  const pellix::CGuild* hall = pellix::LiveGuildScene();
  return hall != nullptr && IsTopProcess("Guild") && !hall->busy && hall->actionDelay <= 0 &&
         HallHero() != nullptr;
}

inline pellix::Cell HallHeroCell() {
  return pellix::CellOfPoint(*pellix::LiveGuildScene()->housingMap, HallHero()->GetPos());
}

// The figure put on a cell's middle as if walked there.
inline void StandHeroAt(pellix::Cell cell) {
  pellix::CObject* hero = HallHero();
  pellix::RemoveSchedule(*hero);
  hero->SetPosV(pellix::CellCenter(*pellix::LiveGuildScene()->housingMap, cell));
}

}  // namespace display_test
