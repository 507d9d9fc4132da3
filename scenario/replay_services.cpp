/*
 * Fills the music, sound and save-point slots of a table the caller owns, so that users of the
 * table can reach these commands through it. Nothing is run here, and slots not named keep their
 * values.
 */
#include "scenario/replay_services.h"

#include "scenario/save_point.h"
#include "scenario/save_point_commands.h"
#include "scenario/scenario_music.h"
#include "scenario/sound_commands.h"
#include "services/scenario.h"

void InstallReplayServices(scenario_services& t) {
  t.PlayScenarioMusic = PlayScenarioMusic;
  t.StopScenarioMusic = StopScenarioMusic;
  t.FadeScenarioMusic = FadeScenarioMusic;
  t.PlayScenarioSound = PlayScenarioSound;
  t.StopSound = StopScenarioSound;
  t.FadeScenarioSound = FadeScenarioSound;
  t.MarkSavePoint = MarkSavePoint;
  t.PostSaveCommand = PostSaveCommand;
  t.PostLoadCommand = PostLoadCommand;
  t.LoadSlotNow = LoadSlotNow;
}
