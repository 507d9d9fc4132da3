// The scenario's bodies put into the scenario's service table, each part through its own installer.
#include "scenario/capture_state.h"
#include "scenario/gallery_mark.h"
#include "scenario/message_layout.h"
#include "scenario/message_text.h"
#include "scenario/message_window.h"
#include "scenario/notice_window.h"
#include "scenario/picture_commands.h"
#include "scenario/pictures.h"
#include "scenario/replay_services.h"
#include "scenario/scenario_movie.h"
#include "scenario/scenario_process.h"
#include "scenario/sprite_services.h"
#include "scenario/staff_roll_process.h"
#include "scenario/state_dump.h"
#include "scenario/switches.h"
#include "scenario/thumbnail_capture.h"
#include "scenario/title_data.h"
#include "scenario/title_process.h"
#include "scenario/voices.h"
#include "services/scenario.h"

// Fills the table returned by ScenarioServices(), first with single functions and then through the
// installers, most of which get the same table by reference. The scenario functions are only
// stored here, not called, so the table has these bodies from the moment this returns.
// IsCaptureRequested is a small lambda that reads TheCaptureState when it is called, so callers
// see the current request and not the one at installation. If two steps set the same entry, the
// later one stays, so the order matters when an installer is added or moved.
void InstallScenarioServices() {
  scenario_services& t = ScenarioServices();
  t.OnScriptStackEvent = OnScriptStackEvent;
  t.SetCancelLabel = SetCancelLabel;
  t.GetCancelLabel = GetCancelLabel;
  t.IsCancelInput = IsCancelInput;
  t.RequestRestart = RequestRestart;
  t.ExecScript = ExecScript;
  t.CallScript = CallScript;
  t.ResetScenario = ResetScenario;
  t.IsCaptureRequested = [] { return TheCaptureState.captureRequested; };
  t.RunPendingCapture = TakeThumbnail;
  t.MessageWindowTexture = MessageRenderTarget;
  t.SetMemory = SetMemory;
  t.LogStateDump = DumpScenarioState;
  t.CreateStaffProcess = BeginStaffRoll;
  InstallMovieServices(t);
  t.ShowNotice = ShowNotice;
  InstallMessageTextServices();
  InstallSpriteServices(t);
  InstallMessageWindowServices(t);
  InstallTitleServices(t);
  InstallTitleMenuServices(t);
  InstallPictureServices(t);
  InstallPictureCommandServices(t);
  InstallReplayServices(t);
  InstallVoiceAndBacklogServices(t);
  InstallChoiceServices(t);
}
