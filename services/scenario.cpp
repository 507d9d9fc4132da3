// Interim bodies of the scenario engine's services: nothing of the scenario exists, so operations do
// nothing and queries answer "none"; the reveal table answers for real.
#include "services/scenario.h"

#include <cstring>

double TextRevealIntervalFor(int32_t textSpeed) {
  // The entries fall steadily and the last must stay 0.0, because the out-of-range case borrows
  // it. The entry count and the bound 12 used below have to change together.
  static constexpr double kSecondsPerCharacter[13] = {0.115, 0.095, 0.08, 0.065, 0.05,   0.04, 0.03,
                                                      0.02,  0.015, 0.01, 0.005, 0.0025, 0.0};
  // The setting is signed, so both ends are checked; a negative value would otherwise index before
  // the table.
  const bool known = textSpeed >= 0 && textSpeed <= 12;
  return kSecondsPerCharacter[known ? textSpeed : 12];
}

namespace {

// The script stack asks whether the scenario process is on top before it resumes a caller; no such
// process exists here, so it must not resume. Every other event is acknowledged.
int32_t InterimScriptStackEvent(CLuaScripter*, ScriptStackEvent event, int32_t, int32_t) {
  return event == ScriptStackEvent::kMayResume ? 0 : 1;
}

// Each installer fills its own group of entries in the table it is given and touches no other
// group's. The lambdas capture nothing, so what one entry is told is not remembered by another.
void InstallFrameAndLifeCycle(scenario_services& t) {
  t.AdvanceAllSprites = [](double) {};
  t.DrawAutoSprites = [] {};
  t.IsCaptureRequested = [] { return false; };
  t.RunPendingCapture = [] {};
  t.ResetScenario = [] {};
  t.InitVariables = [](int32_t) {};
  t.LoadVoiceTable = [] {};
  t.LoadTitleData = [] {};
  t.CanToggleAuto = [] { return false; };
  t.CanToggleSkip = [] { return false; };
  t.CanOpenBacklog = [] { return false; };
  t.OpenBacklog = [] {};
  t.ToggleSkip = [] {};
  t.ToggleAuto = [] {};
  t.LogStateDump = [] {};
  t.SetEnterCursor = [](bool, bool, bool) {};
  t.IsEffectSkip = [] { return false; };
  t.ApplyWindowColor = [] {};
  // The one entry of this group with a real rule behind it: calls through the table and direct
  // calls of the function give the same intervals.
  t.TextRevealInterval = TextRevealIntervalFor;
  // The array is static because its address outlives the call. Every call hands out the same
  // zeroed array, and the extra element keeps an index equal to kVoiceGroupCount in range.
  t.VoiceGroupState = [] {
    static uint32_t noGroups[kVoiceGroupCount + 1] = {};
    return noGroups;
  };
  t.SetVoiceGroupVolume = [](int32_t, int32_t, bool) {};
  // The name is emptied as well as false returned, so a string the caller reuses does not keep the
  // name from an earlier query.
  t.GetLastGroupVoice = [](int32_t, std::string& fileName) {
    fileName.clear();
    return false;
  };
  t.CaptureLayer = [](const char*, const char*, int32_t, float) -> HRESULT { return E_FAIL; };
  t.MessageWindowTexture = []() -> D3DTexture* { return nullptr; };
}

void InstallScriptsAndMessages(scenario_services& t) {
  t.OnScriptStackEvent = InterimScriptStackEvent;
  t.SetCancelLabel = [](const char*) { return false; };
  // SetCancelLabel drops its text and reports false, so this stays null even after a label was
  // passed in.
  t.GetCancelLabel = []() -> const char* { return nullptr; };
  t.IsCancelInput = [] { return false; };
  t.RequestRestart = [] {};
  t.ExecScript = [](const char*, const char*) { return false; };
  t.CallScript = [](const char*, const char*) { return false; };
  t.SaveVoiceSamples = [] {};
  t.ClearTitleData = [] {};
  // Answers true although the text is dropped, unlike ExecScript and CallScript, which report
  // false.
  t.QueueMessageText = [](const char*) { return true; };
  t.CloseMessagePage = [](int32_t, double, bool) {};
  t.SetSpeakerName = [](const char*) {};
  t.SetFace = [](const char*) {};
  t.SetMessageFont = [](double, bool, bool, bool, bool, const char*, int32_t, int32_t, int32_t) {};
  t.SetMessageFrame = [](const char*, const char*) {};
  // Zero whatever SetTextColumns was given, as are the font sizes and heights below, so a caller
  // must not divide by these unchecked.
  t.GetTextColumns = []() -> int32_t { return 0; };
  // No names to expand and no layout to convert: the text's own length.
  t.MeasureMessageText = [](const char* text) -> int32_t {
    // The length is in bytes, not characters: one ASCII letter followed by one double-byte
    // character measures 3. The null test is needed because strlen may not be given null; null
    // measures 0.
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
  };
  t.SetTextDrawTime = [](double) {};
  t.SetTextDrawPoint = [](int32_t, int32_t) {};
  t.SetTextColumns = [](int32_t) {};
  t.GetTextFontSizeBase = []() -> int32_t { return 0; };
  t.GetTextHeightBase = []() -> int32_t { return 0; };
  t.GetTextFontSize = []() -> int32_t { return 0; };
  t.GetTextHeight = []() -> int32_t { return 0; };
  t.RecordBacklog = [](const char*, const char*, const char*, const char*) {};
  t.ShowNotice = [](const char*, bool, double) {};
  t.OpenChoiceWindow = [](int32_t, bool, int32_t, const std::array<const char*, 16>&) {};
  t.AddSelectItem = [](const char*, int32_t, const char*) {};
  t.BranchToLabel = [](int32_t, const std::array<const char*, 16>&) {};
  t.SetSpriteLink = [](const char*, int32_t, const std::array<const char*, 5>&) {};
  t.StartLink = [](bool, const char*) {};
  t.SetMenuPos = [](double, double) {};
  t.SetMenuColor = [](int32_t, int32_t, int32_t, int32_t) {};
}

void InstallPicturesAndSound(scenario_services& t) {
  t.SetBackgroundColor = [](int32_t, int32_t, int32_t) {};
  t.ShowLayerImage = [](const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t,
                        double, double) {};
  t.PatchLayerImage = [](const char*, const char*, int32_t, int32_t) {};
  t.RenameLayer = [](const char*, const char*) {};
  t.SetLayerPriority = [](const char*, int32_t) {};
  t.ClearLayers = [](const char*) {};
  t.QueueLayerEffect = [](int32_t, const std::array<double, 6>&, const char*, double, int32_t) {};
  t.SetLayerTransition = [](const char*, const char*, double) {};
  // Returns at once without waiting, whatever time is passed.
  t.WaitLayer = [](const char*, double) -> int32_t { return 0; };
  t.StandCommand = [](const char*, int32_t, double, int32_t) {};
  t.CaptureToLayer = [](const char*, const char*, int32_t, double, double) {};
  t.SpriteCommand = [](const char*, const char*, double, double, const char*, bool) {};
  t.PlayScenarioMusic = [](int32_t, int32_t, int32_t) {};
  t.StopScenarioMusic = [] {};
  t.FadeScenarioMusic = [](int32_t, double) {};
  t.PlayScenarioSound = [](const char*, const char*, int32_t, int32_t) {};
  t.StopSound = [](const char*) {};
  t.FadeScenarioSound = [](const char*, int32_t, double) {};
  t.PlayVoice = [](const char*) {};
  t.StopAllVoices = [] {};
  t.GetVoiceTime = [](const char*) { return 0.0; };
  t.IsOncePlayVoice = [](const char*) { return false; };
  t.GetVoiceVolumeCommand = [](const char*) -> int32_t { return 0; };
  t.FadeVoice = [](int32_t, double) {};
  t.PlayScenarioMovie = [](const char*) { return false; };
  t.WaitScenarioMovie = [] { return false; };
  t.StopScenarioMovie = [] {};
}

void InstallChanceAndTitle(scenario_services& t) {
  t.SetSystemFlag = [](int32_t, bool) {};
  // False even for a flag that SetSystemFlag has just been asked to set, since that entry stores
  // nothing.
  t.GetSystemFlag = [](int32_t) { return false; };
  t.SetMemory = [](const char*) {};
  t.SetCurtain = [](int32_t, double) {};
  t.MarkSavePoint = [](const char*, const char*, bool) {};
  t.PostSaveCommand = [](int32_t, int32_t) {};
  t.PostLoadCommand = [](int32_t, int32_t) {};
  t.LoadSlotNow = [](int32_t, bool) {};
  t.CreateTitleMenu = [] {};
  t.BeginAddTitleItem = [] {};
  t.AddItem = [](const char*, int32_t, const char*) {};
  t.DropTitleItemsBefore = [] {};
  t.LayoutTitleItems = [] {};
  t.ExecTitle = [] {};
  t.ExitTitle = [] {};
  t.InitMouse = [] {};
  t.ActiveMouse = [] {};
  t.CaptureTitleScreen = [] {};
  t.SetCurrentItemPageMax = [](int32_t) {};
  t.SetCurrentItemPage = [](int32_t) {};
  t.StepTitlePage = [](int32_t) {};
  t.StoreUnlockFlags = [](int32_t, int32_t) {};
  t.FindFlag = [](const char*) { return false; };
  t.GetUnlockFlags = [](int32_t) -> int32_t { return 0; };
  t.SetTitleMode = [](int32_t) {};
  // SetTitleMode and SetCurrentItemPage keep nothing, so mode and page read -1 whatever was set
  // before, which stays distinct from a mode or page numbered 0.
  t.GetTitleMode = []() -> int32_t { return -1; };
  t.GetTitlePage = []() -> int32_t { return -1; };
  t.CallVisual = [](int32_t) {};
  t.BuildMeMenu = [](int32_t, const std::array<const char*, 8>&) {};
  t.CallMeScript = [](int32_t, const char*) {};
  // The return type is spelled out because a bare nullptr would make the lambda return
  // std::nullptr_t instead of a process pointer. Callers have to test the result before using it.
  t.CreateStaffProcess = [](const char*, bool) -> CStaffProcess* { return nullptr; };
}

// The table is value-initialized before the four installers run, so no entry is left
// indeterminate. They set separate entries, so their order does not matter.
scenario_services ScenarioMakeInterim() {
  scenario_services t{};
  InstallFrameAndLifeCycle(t);
  InstallScriptsAndMessages(t);
  InstallPicturesAndSound(t);
  InstallChanceAndTitle(t);
  return t;
}

}  // namespace

// The table is built on the first call and lives until the program ends. It is returned by
// non-const reference, so an entry replaced through it is seen by every later call that goes
// through this function, while a copy of the table would keep the old entry.
scenario_services& ScenarioServices() {
  static scenario_services table = ScenarioMakeInterim();
  return table;
}
