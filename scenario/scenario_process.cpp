// The scenario process: the "Script" process's update, draw and message hook, the
// script stack's owner callback, the cancel label, the transfers from outside, the scenario reset
// and the calm test.
#include "scenario/scenario_process.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "media/input/input.h"
#include "media/input/input_state.h"
#include "media/planes/d3d_plane.h"
#include "media/sound/music.h"
#include "menu2/input_event.h"
#include "platform/dinput/dik_codes.h"
#include "platform/win32/messages.h"
#include "platform/win32/virtual_keys.h"
#include "scenario/backlog.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/links.h"
#include "scenario/message_layout.h"
#include "scenario/message_state.h"
#include "scenario/message_text.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/older_windows.h"
#include "scenario/picture_commands.h"
#include "scenario/pictures.h"
#include "scenario/read_page_records.h"
#include "scenario/replay.h"
#include "scenario/replay_services.h"
#include "scenario/save_point_commands.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_movie.h"
#include "scenario/scenario_state.h"
#include "scenario/sound_commands.h"
#include "scenario/sprite_services.h"
#include "scenario/switches.h"
#include "scenario/thumbnail_capture.h"
#include "scenario/title_data.h"
#include "scenario/variable_viewer.h"
#include "scenario/voices.h"
#include "script/lua_scripter.h"
#include "script/script_chance.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/battle.h"
#include "services/game_database.h"
#include "services/game_modes.h"
#include "services/guild_hall.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "services/scene_renderer.h"
#include "services/shell.h"
#include "services/skill_effects.h"

namespace {

constexpr const char* kScriptName = "Script";
constexpr const char* kSystemMenuName = "SystemMenu";
constexpr WPARAM kSystemMenuCommand = 40102;
constexpr uint32_t kScenarioProcessScenarioEffectMask = 0x80000000u;

bool IsNamed(const CProcess* process, const char* name) { return process->name() == name; }

// The process the current update runs the script under, while `RunScript` runs; a frame's pop
// takes it off the stack but the held reference keeps the object until the run is over.
CScriptProcess* heldRunning = nullptr;
// Every live scenario process, so that a process deleted from outside (the reset releases every
// process) is not released a second time.
std::vector<CScriptProcess*>& LiveProcesses() {
  static std::vector<CScriptProcess*> live;
  return live;
}
bool IsLive(const CScriptProcess* process) {
  const auto& live = LiveProcesses();
  return std::find(live.begin(), live.end(), process) != live.end();
}

// The reference held across `RunScript`: the run may pop this process's frame.
class RunningReference {
 public:
  explicit RunningReference(CScriptProcess* process) : process_(process) {
    process_->AddRef();
    heldRunning = process_;
  }
  ~RunningReference() {
    if (heldRunning == process_) heldRunning = nullptr;
    if (IsLive(process_)) process_->Release();
  }
  RunningReference(const RunningReference&) = delete;
  RunningReference& operator=(const RunningReference&) = delete;

 private:
  CScriptProcess* process_;
};

CScriptProcess* FindScriptProcess() {
  return dynamic_cast<CScriptProcess*>(FindProcess(kScriptName));
}

float WindowFadeSeconds() { return Settings.AdvEffectEnable != 0 ? 0.2f : 0.0f; }

// Shows a hidden page text again, or hides a shown one, with the window fade.
void SetTextShown(bool shown) {
  TheMessageState.textShown = shown;
  TheMessageState.windowFade = WindowFadeSeconds();
  ShowClickWaitCursor(shown);
}

void StopVoicesOnPageEnd() {
  if (Settings.VoiceSkip != 0 && IsAnyVoicePlaying()) StopAllVoices();
}

// A playing movie is stopped (the GDI mode pulse puts the device and the cursor back); the input
// is polled again.
void StopPlayingMovie() {
  if (!IsScenarioMoviePlaying()) return;
  StopScenarioMovie();
  SwallowInput();
}

bool LinksWaitWithBacklogClosed() { return TheEngineSwitches.linkWait != 0 && !IsBacklogOpen(); }

void SelectHoveredLink() {
  const EngineSwitches& s = TheEngineSwitches;
  if (!LinksWaitWithBacklogClosed()) return;
  if (s.hoveredLink < 0 || static_cast<size_t>(s.hoveredLink) >= s.links.size()) return;
  SelectLink(s.hoveredLink);
}

void CancelLinkWait() {
  if (!LinksWaitWithBacklogClosed() || TheEngineSwitches.linkCancellable == 0) return;
  SelectLink(-1);
  --TheScenarioState.pendingWaits;
}

// Pad input as key messages while links wait, with the keyboard's repeat timing.
void ScenarioProcessPadToKeys(double step) {
  ScenarioState& s = TheScenarioState;
  s.padRepeatSeconds = std::max(0.0, s.padRepeatSeconds - step);
  const int32_t t = StickThreshold();
  const int32_t x = StickX();
  const int32_t y = StickY();
  uint16_t key = 0;
  if (ScenarioPadPressed(0) || ScenarioPadPressed(3))
    key = VK_RETURN;
  else if (PadBindingPressed(5))
    key = VK_SPACE;
  else if (y <= -t)
    key = VK_UP;
  else if (y >= t)
    key = VK_DOWN;
  else if (x <= -t)
    key = VK_LEFT;
  else if (x >= t)
    key = VK_RIGHT;
  bool send = false;
  if (key != s.padRepeatKey) {
    s.padRepeatSeconds = 0.0;
    s.padRepeatFirst = 1;
    send = true;
  } else if (s.padRepeatSeconds == 0.0) {
    send = true;
  } else {
    s.padRepeatFirst = 0;
    return;
  }
  if (send && key != 0) {
    SendMessage(MainWindow, WM_KEYDOWN, key, 0);
    const DIApplication* in = TheDIApplication;
    const double delay = in != nullptr ? in->repeatDelay : 0.0;
    const double interval = in != nullptr ? in->repeatInterval : 0.0;
    s.padRepeatSeconds = s.padRepeatFirst != 0 ? delay : interval;
  }
  s.padRepeatFirst = s.padRepeatSeconds == 0.0 ? 1 : 0;
  s.padRepeatKey = key;
}

// Whether any key, button or stick direction that holds the input latch is still in use.
bool LatchInputInUse() {
  const int32_t t = StickThreshold();
  return ScenarioKeyHeld(DIK_LEFT) || ScenarioKeyHeld(DIK_RIGHT) || ScenarioKeyHeld(DIK_UP) ||
         ScenarioKeyHeld(DIK_DOWN) || ScenarioKeyPressed(DIK_RETURN) ||
         ScenarioKeyPressed(DIK_NUMPADENTER) || KeyBindingPressed(4) ||
         ScenarioKeyPressed(DIK_ESCAPE) || ScenarioKeyPressed(DIK_BACK) || KeyBindingPressed(5) ||
         std::abs(StickX()) >= t || std::abs(StickY()) >= t || ScenarioPadPressed(0) ||
         ScenarioPadPressed(3) || ScenarioPadPressed(1) || ScenarioPadPressed(2);
}

// A page waits: show hidden text, end a revealed page, or reveal the rest.
void AdvanceWaitingPage(bool wheelAdvance) {
  MessageState& m = TheMessageState;
  if (!m.textShown) {
    SetTextShown(true);
  } else if (IsRevealDone()) {
    EndPage();
    if (!ScenarioMouseHeld(0)) ShellServices().SetCursorShape(0);
  } else {
    RevealAllNow();
    if (wheelAdvance) {
      TheScenarioState.advanceQueued = 1;
    } else if (m.pageWaitSeconds > 0.0) {
      m.autoDeadlineMs = Settings.MsgAutoNoVoiceToSkip != 0 && TheMessageWindow.autoMode
                             ? 0u
                             : static_cast<uint32_t>(m.pageWaitSeconds * 1000.0);
      m.pageWaitSeconds = 0.0;
    }
  }
}

// Whether nothing holds the script: no wait, no pending wait, no open menu, held window button or
// backlog.
bool ScriptMayRun() {
  const ScenarioState& s = TheScenarioState;
  if (s.waitSeconds != 0.0) return false;
  if (s.pendingWaits != 0) return false;
  if (OlderWindowFocused() && !OlderWindowsAllClosed()) return false;
  if (IsSystemLayerMenuOpen()) return false;
  // A window button held down holds the page too, its time included: the screen its release
  // opens (SAVE's, QSAVE's save) is of the page the player pressed it on, not of the next one.
  if (TheMessageWindow.pressedButton != kNoWindowButton && ScenarioMouseHeld(0)) return false;
  return !IsBacklogOpen();
}

// The page deadline and the page wait; false when the frame goes to the pictures.
bool PageLetsScriptRun(uint32_t frameMs) {
  MessageState& m = TheMessageState;
  MessageWindowState& w = TheMessageWindow;
  if (w.autoMode && m.autoDeadlineMs > 0) {
    if (IsAnyVoicePlaying()) return false;
    StopAllVoices();
  }
  if (!w.skipActive) {
    if (m.autoDeadlineMs > frameMs) {
      m.autoDeadlineMs -= frameMs;
      return false;
    }
    if (m.autoDeadlineMs > 0) {
      m.pageWaiting = false;
      m.lineCount = -1;
      m.autoDeadlineMs = 0;
    }
  } else {
    m.autoDeadlineMs = 0;
  }
  if (!m.pageWaiting) return true;
  if (w.autoMode) {
    m.pageWaiting = false;
    m.autoDeadlineMs = static_cast<uint32_t>(std::max(Settings.MsgAutoInterval, 0));
    BeginModeIndicator();
    return false;
  }
  if (!w.skipActive) return false;
  if (IsBacklogOpen()) {
    CloseBacklog();
    return false;
  }
  EndPage();
  ShellServices().SetCursorShape(0);
  return true;
}

// One text plane, moved to the text draw point when one is set.
void DrawTextPlane(D3DPlane* plane, bool shadow) {
  const MessageState& m = TheMessageState;
  const bool moved =
      m.textDrawPoint[0] != kTextDrawPointUnset && m.textDrawPoint[1] != kTextDrawPointUnset;
  if (!moved) {
    plane->Draw(true);
    return;
  }
  const double s = CanvasScale;
  const int32_t inset = static_cast<int32_t>(s * 1.99);
  const int32_t rise = (2 * static_cast<int32_t>(UiScale * -1.1)) / 5;
  int32_t x = static_cast<int32_t>(m.textDrawPoint[0] * s + LetterboxRect.left) - inset;
  int32_t y = static_cast<int32_t>(m.textDrawPoint[1] * s + LetterboxRect.top) - (inset - rise);
  if (shadow) {
    x += 2;
    y += 2;
  }
  const float saved[3] = {plane->position[0], plane->position[1], plane->position[2]};
  plane->position[0] = static_cast<float>(x);
  plane->position[1] = static_cast<float>(y);
  plane->position[2] = 0.0f;
  plane->flags |= kPlanePositionChanged;
  plane->Update(0.0);
  plane->Draw(true);
  plane->Update(0.0);
  std::copy(saved, saved + 3, plane->position);
  plane->flags |= kPlanePositionChanged;
}

void SetWindowDeviceStates(IDirect3DDevice9* device) {
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  SetTextureTimesDiffuse();
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
}

// `ExecScript` and `CallScript`: the module name is checked; with no name the top frame's module
// is meant.
bool TransferFromOutside(const char* name, const char* label, bool call) {
  if (!CreateScriptManager()) return false;
  TheScenarioState.wheelAccumulator = WheelResetValue();
  CLuaScripter& manager = *ScriptManager();
  std::string module;
  if (name == nullptr) {
    if (manager.frames.empty()) return false;
    module = manager.frames.back().module;
  } else {
    if (!IsAcceptableScriptName(name)) return false;
    module = name;
  }
  const std::string path = ScriptPathOf(module.c_str());
  return call ? PushScript(path.c_str(), manager, label)
              : ReplaceScript(manager, path.c_str(), label);
}

// The block timers count down; input is taken as used while the input block runs.
bool CountDownBlocks(double step) {
  ScenarioState& s = TheScenarioState;
  bool consumed = false;
  if (s.inputBlockSeconds > 0.0) {
    consumed = true;
    s.inputBlockSeconds -= step;
  }
  if (s.wheelBlockSeconds > 0.0) s.wheelBlockSeconds -= step;
  return consumed;
}

// The wheel's travel is collected, or dropped while input cannot use it.
void CollectWheel(bool locked, bool consumed) {
  if (!orvane::input::input_settings.wheel_enable || TheDIApplication == nullptr ||
      WheelHalfNotch() <= 0)
    return;
  ScenarioState& s = TheScenarioState;
  if (locked || consumed || IsSystemLayerMenuOpen())
    s.wheelAccumulator = WheelResetValue();
  else
    s.wheelAccumulator += WheelTravel();
}

// Only the scenario's own group of effects advances.
void AdvanceScenarioEffects(double step) {
  SceneRendererServices().CaptureEffectView();
  SkillEffectsServices().ApplyEffectLights();
  SceneRendererServices().UpdateEffects(step, kScenarioProcessScenarioEffectMask);
  SceneRendererServices().ClearEffectViewCapture();
}

// Skip follows its key; skipping ends auto mode and the window's fade. True when
// the input was used.
bool SampleSkip(double step) {
  MessageWindowState& w = TheMessageWindow;
  MessageState& m = TheMessageState;
  const bool wasSkipping = w.skipActive;
  w.skipActive = IsSkipHeld();
  bool consumed = w.skipActive != wasSkipping;
  if (w.skipActive) {
    if (w.autoMode) {
      w.autoMode = false;
      consumed = true;
    }
    m.windowFade = 0.0f;
  } else {
    m.windowFade = std::max(0.0f, m.windowFade - static_cast<float>(step));
  }
  return consumed;
}

bool CancelPressed(bool inClient) {
  return (inClient && ScenarioMousePressed(1)) || ScenarioKeyPressed(DIK_ESCAPE) ||
         ScenarioKeyPressed(DIK_BACK) || ScenarioKeyPressed(DIK_SPACE) || KeyBindingPressed(5) ||
         ScenarioPadPressed(1) || ScenarioPadPressed(2);
}

// The cancel ends the page wait and marks the topmost scenario process. A page that turns by itself
// keeps its countdown: the script, and with it the cancel, goes on when that runs out.
void CancelPageWait() {
  if (CScriptProcess* script = FindScriptProcess()) script->cancelInput = 1;
  PlayScenarioSe("se002");
  TheScenarioState.wheelAccumulator = WheelResetValue();
  TheMessageState.pageWaiting = false;
  SwallowInput();
}

// A push down past the threshold after a release advances once.
bool StickPushedDown() {
  ScenarioState& s = TheScenarioState;
  if (StickY() < StickThreshold()) {
    s.stickReleased = 1;
    return false;
  }
  if (s.stickReleased == 0) return false;
  s.stickReleased = 0;
  return true;
}

// The advance input ends or reveals the page and stops skip and auto. True when
// it was given.
bool AdvancePage(POINT pointer, bool inClient, bool stickAdvance) {
  ScenarioState& s = TheScenarioState;
  MessageState& m = TheMessageState;
  const bool wheelAdvance =
      IsMainWindowActive() && s.wheelAccumulator < -WheelHalfNotch() && s.wheelBlockSeconds <= 0.0;
  const bool advance = wheelAdvance || stickAdvance || s.advanceQueued != 0 ||
                       (inClient && ScenarioMousePressed(0)) ||
                       (!m.textShown && (ScenarioKeyPressed(DIK_ESCAPE) ||
                                         ScenarioKeyPressed(DIK_BACK) || KeyBindingPressed(5))) ||
                       ScenarioKeyPressed(DIK_RETURN) || ScenarioKeyPressed(DIK_NUMPADENTER) ||
                       KeyBindingPressed(4) || ScenarioKeyPressed(DIK_DOWN) ||
                       KeyBindingPressed(1) || ScenarioPadPressed(0) || ScenarioPadPressed(3);
  if (!advance) return false;
  MovePointerOffButtons(pointer, inClient);
  s.advanceQueued = 0;
  if (m.pageWaiting) AdvanceWaitingPage(wheelAdvance);
  if (!(Settings.MsgSkipLowCancel != 0 &&
        (TheEngineSwitches.choiceOpen != 0 || IsScenarioMoviePlaying()))) {
    TheMessageWindow.skipLatched = false;
    TheMessageWindow.autoMode = false;
  }
  s.wheelAccumulator = WheelResetValue();
  return true;
}

bool HidePressed(bool inClient) {
  return (inClient && ScenarioMousePressed(1)) || ScenarioKeyPressed(DIK_SPACE) ||
         ScenarioKeyPressed(DIK_ESCAPE) || KeyBindingPressed(5) || PadBindingPressed(5);
}

// An open backlog closes; otherwise a waiting page's text hides or shows again.
// Skip and auto stop either way.
void HideTextOrCloseBacklog() {
  if (IsBacklogOpen()) {
    CloseBacklog();
    PlayScenarioSe("se002");
    return;
  }
  MessageState& m = TheMessageState;
  if (m.pageWaiting) {
    SetTextShown(!m.textShown);
    StopVoicesOnPageEnd();
  }
  TheMessageWindow.skipLatched = false;
  TheMessageWindow.autoMode = false;
}

// The curtain's wait counts down (at once while skipping); latched skip ends while
// input is locked or skip is forbidden.
void CountDownWait(double step) {
  ScenarioState& s = TheScenarioState;
  MessageWindowState& w = TheMessageWindow;
  s.waitSeconds = w.skipActive ? 0.0 : std::max(0.0, s.waitSeconds - step);
  if (IsInputLocked() || TheEngineSwitches[kSkipForbidden] != 0) w.skipLatched = false;
}

}  // namespace

CScriptProcess::CScriptProcess() : CProcess(kScriptName) { LiveProcesses().push_back(this); }

CScriptProcess::~CScriptProcess() {
  auto& live = LiveProcesses();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (heldRunning == this) heldRunning = nullptr;
}

int32_t CScriptProcess::Update(double step) {
  ScenarioState& s = TheScenarioState;
  MessageState& m = TheMessageState;
  MessageWindowState& w = TheMessageWindow;
  const uint32_t frameMs =
      step <= 0.0 ? 0u : std::max<uint32_t>(1u, static_cast<uint32_t>(step * 1000.0));
  const bool locked = IsInputLocked();
  bool consumed = CountDownBlocks(step);
  CollectWheel(locked, consumed);
  AdvanceScenarioEffects(step);

  // While another window has the focus, only the pictures and the end of the update run.
  if (!IsOtherWindowActive()) {
    // The typed word opens the variable viewer.
    if ((TheD3DApplication == nullptr || PresentSettings.Windowed) && !IsVariableViewerOpen() &&
        ShellServices().MatchTypedWord("peekvals"))
      OpenVariableViewer();

    // The window and the click-wait sprite come back after a release.
    if ((w.clickWaitFlags & kClickWaitSpriteValid) == 0 && w.clickWaitSprite == nullptr) {
      if (w.windowSprite == nullptr) LayoutMessageWindow();
      CreateClickWaitCursor();
    }

    // The game mode below the scenario updates too.
    for (size_t i = 0; CProcess* process = GetProcessFromTop(i); ++i) {
      if (IsNamed(process, kScriptName) || IsNamed(process, kSystemMenuName)) continue;
      if (process->active) process->Update(step);
      break;
    }

    // The pad's menu buttons open the system menu.
    if (ScenarioPadPressed(8) || ScenarioPadPressed(9))
      PostMessage(MainWindow, WM_COMMAND, kSystemMenuCommand, 0);

    // The pad works as keys while links wait.
    if (!TheEngineSwitches.links.empty()) ScenarioProcessPadToKeys(step);

    // The pad's skip button toggles skip mode.
    if (!consumed && !IsSystemLayerMenuOpen() && PadBindingPressed(7)) {
      ToggleSkipMode();
      consumed = true;
    }

    if (SampleSkip(step)) consumed = true;

    // Where the pointer is, and whether it is over the client area.
    bool inClient = false;
    const POINT pointer = ScenarioPointer(&inClient);

    // The input latch lets go once its input is released.
    if (s.inputLatch != 0 && !LatchInputInUse()) s.inputLatch = 0;

    // The window's auto-hide, then backlog and button input unless the latch holds.
    UpdateWindowAutoHide(pointer, step);
    if (s.inputLatch == 0) {
      BacklogInput(pointer, step, consumed);
      UpdateButtonInput(pointer, step, consumed, inClient);
    }

    // The cancel, the stick's push down and the advance.
    if (!locked && m.pageWaiting && !cancelLabel.empty() && CancelPressed(inClient)) {
      CancelPageWait();
      consumed = true;
    }
    const bool stickAdvance = StickPushedDown();
    if (!locked && !consumed && !IsSystemLayerMenuOpen() && !IsBacklogOpen() &&
        AdvancePage(pointer, inClient, stickAdvance))
      consumed = true;

    // The page's text reveals as its clock runs.
    m.revealClock += step;
    if (IsRevealPending()) {
      EnsureMessageTarget();
      RevealDueGlyphs();
      ShowClickWaitCursor(IsRevealDone());
    }

    // The hide input hides the text or closes the backlog.
    if (!locked && !consumed && !IsSystemLayerMenuOpen() && !IsScenarioMoviePlaying() &&
        (m.lineCount > 0 || IsBacklogOpen()) && HidePressed(inClient))
      HideTextOrCloseBacklog();

    CountDownWait(step);

    // The script runs when nothing holds it and the page lets it.
    if (ScriptMayRun() && PageLetsScriptRun(frameMs)) {
      SaveReadPagesIfChanged();
      if (IsVariableViewerOpen()) RefreshVariableViewer();
      if (CLuaScripter* manager = ScriptManager()) {
        // The run may release this process; nothing of it is touched afterwards.
        RunningReference hold(this);
        RunScript(*manager);
      }
    }
  }

  // The pictures advance, then the calm test.
  UpdatePictures(step);
  UpdateCalm();

  // Pictures are released and input latched while the scenario is not on top.
  if (GetProcessCount() == 0 || !(IsTopProcess(kScriptName) || IsTopProcess(kSystemMenuName))) {
    ReleaseScenarioPictures();
    TheScenarioState.inputLatch = 1;
  }

  // A load a script asked for, now that no script runs; its reset drops a restart request.
  RunPendingLoad();
  // A requested restart resets the scenario and runs the start script again.
  if (TheScenarioState.restartRequested != 0) {
    ResetScenario();
    ExecScript("start", "restart");
  }
  return 1;
}

int32_t CScriptProcess::Draw() {
  const MessageState& m = TheMessageState;
  const MessageWindowState& w = TheMessageWindow;
  D3D_SetRenderTarget(nullptr);
  DrawPictures(1.0f);
  RefreshButtons();
  if (w.autoMode || w.skipActive)
    BeginModeIndicator();
  else
    EndModeIndicator();
  IDirect3DDevice9* device = D3DDevice();
  if (device != nullptr) SetWindowDeviceStates(device);
  EnsureWindowBackgroundPlane();
  if (m.lineCount > 0 && MessageRenderTarget() != nullptr) {
    if (D3DPlane* back = WindowBackgroundPlane()) back->Draw(true);
    if (w.layout.textY != 0) DrawWindowSprites();
    if (D3DPlane* face = FacePlane()) face->Draw(true);
    if (device != nullptr) {
      const uint32_t filter = m.windowFade == 0.0f ? D3DTEXF_POINT : D3DTEXF_LINEAR;
      device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
      device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    }
    const std::array<D3DPlane*, 3> planes = MessageTextPlanes();
    for (int role : {kMsgShadowPlane, kMsgMaskPlane, kMsgWordPlane})
      if (D3DPlane* plane = planes[static_cast<size_t>(role)])
        DrawTextPlane(plane, role == kMsgShadowPlane);
    if (m.textShown) CommitBacklogPage();
  }
  DrawBacklog();
  if (device != nullptr) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  UpdateClickWaitCursor();
  return 1;
}

LRESULT CScriptProcess::WndProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (ShellBlocked()) return 1;
  switch (msg) {
    case WM_MOUSEMOVE: {
      ShellServices().SetCursorShape(IsScenarioMoviePlaying() ? 0 : 1);
      if (LinksWaitWithBacklogClosed() && !TheEngineSwitches.links.empty()) {
        const POINT pointer{static_cast<int16_t>(lParam & 0xFFFF),
                            static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
        TrackLinkHover(pointer);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) StopPlayingMovie();
      if (IsInputLocked()) return 0;
      switch (wParam) {
        case VK_RETURN: SelectHoveredLink(); return 0;
        case VK_ESCAPE:
        case VK_SPACE: CancelLinkWait(); return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (LinksWaitWithBacklogClosed()) MoveToNearestLink(static_cast<uint32_t>(wParam));
          return 0;
        default: return 1;
      }
    case WM_LBUTTONDOWN: {
      const bool unseen = RestOfLinkOpeningDoubleClick(menu2::INPUT_MOUSE_LEFT);
      if (IsInputLocked()) return 0;
      if (!unseen) SelectHoveredLink();
      StopPlayingMovie();
      return 0;
    }
    case WM_RBUTTONDOWN: {
      const bool unseen = RestOfLinkOpeningDoubleClick(menu2::INPUT_MOUSE_RIGHT);
      StopPlayingMovie();
      if (!IsInputLocked() && !unseen) CancelLinkWait();
      return 0;
    }
    default: return 1;
  }
}

int32_t OnScriptStackEvent(CLuaScripter*, ScriptStackEvent event, int32_t, int32_t) {
  // What the popped frame's step made above its process, bottom first; kept only until the next
  // event, the push of a jump's or an exec's new frame.
  static std::vector<CProcess*> madeAbovePopped;
  const std::vector<CProcess*> madeAbove = std::exchange(madeAbovePopped, {});
  switch (event) {
    case ScriptStackEvent::kFramePushed:
      new CScriptProcess();  // the stack's events own it: the frame's pop releases it
      // A process the replaced frame's step made (a staff roll, a game mode) stays above.
      for (CProcess* process : madeAbove) RaiseProcessToTop(process);
      return 1;
    case ScriptStackEvent::kFramePopped: {
      // The frame's own process is the topmost "Script": anything above it (a menu, a staff roll,
      // a game mode) was made in the step that ended the frame, and stays.
      CScriptProcess* own = FindScriptProcess();
      if (own == nullptr) return 1;
      for (size_t index = 0; GetProcessFromTop(index) != own; ++index)
        madeAbovePopped.insert(madeAbovePopped.begin(), GetProcessFromTop(index));
      // The running process's frame went: it leaves the stack now, and the reference held
      // across the run frees it when the run is over.
      if (own == heldRunning) {
        RemoveProcess(own);
        heldRunning = nullptr;
      }
      own->Release();
      return 1;
    }
    case ScriptStackEvent::kMayResume: return IsTopProcess(kScriptName) ? 1 : 0;
    default: return 1;
  }
}

bool SetCancelLabel(const char* label) {
  CScriptProcess* process = FindScriptProcess();
  if (process == nullptr) return false;
  process->cancelLabel = label != nullptr ? label : "";
  return true;
}

const char* GetCancelLabel() {
  const CScriptProcess* process = FindScriptProcess();
  if (process == nullptr || process->cancelLabel.empty()) return nullptr;
  return process->cancelLabel.c_str();
}

bool IsCancelInput() {
  const CScriptProcess* process = FindScriptProcess();
  return process != nullptr && process->cancelInput != 0;
}

void RequestRestart() { TheScenarioState.restartRequested = 1; }

bool ExecScript(const char* path, const char* label) {
  return TransferFromOutside(path, label, false);
}

bool CallScript(const char* path, const char* label) {
  return TransferFromOutside(path, label, true);
}

void UpdateCalm() {
  CaptureState& c = TheCaptureState;
  const bool waited = c.waitCounter != 0;
  c.waitCounter = 0;
  c.calm = GameModesServices().GameModeBusyCount() == 0 && !IsSystemLayerMenuOpen() &&
           !HasShortPictureMotion() && !waited;
  if (c.calm && (c.captureAllowed || TheEngineSwitches[kPositionFrozen] == 0))
    c.captureRequested = true;
}
