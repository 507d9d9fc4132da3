// The replay of a loaded save: the silent fast-forward to the saved page, and the answers and the
// page count that a save carries for it.
#include "scenario/replay.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/process.h"
#include "media/sound/music.h"
#include "media/sound/sound.h"
#include "scenario/backlog.h"
#include "scenario/backlog_entries.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_text.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_music.h"
#include "scenario/scenario_state.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "script/script_vars.h"

namespace {

constexpr LONG kSilentVolume = -10000;
constexpr double kReplayPictureStep = 0.1;
// The most picture updates one step makes: an hour of scenario time settles every change, and a
// wait of any length stays a bounded loop.
constexpr double kMostPictureUpdates = 36000.0;
// Steps that neither show a page, hand out an answer nor move the script before the run gives up:
// a script waiting for something a replay never brings would otherwise loop for ever.
constexpr int kStallLimit = 1000;
// The most pages a save may ask to replay. Far more than a story shows between two save points, and
// few enough that the silent run stays short: a damaged count would keep it going for hours.
constexpr uint32_t kMostReplayPages = 20000;

// Where the script stands: the frames with their modules and labels.
struct ScriptPosition {
  size_t depth = 0;
  std::string module;
  std::string label;
  bool operator==(const ScriptPosition&) const = default;
};

ScriptPosition CurrentPosition() {
  const CLuaScripter* manager = ScriptManager();
  if (manager == nullptr || manager->frames.empty()) return {};
  const ScriptFrame& top = manager->frames.back();
  return {manager->frames.size(), top.module, top.label};
}

// A dialog or game mode the script opened on the way holds it until the player answers. The run
// ends there and leaves it live and on top: run on past it, the script would take it for answered
// and open the next one over it, and the dead ones would stay drawn under the scene.
bool HeldByAGameMode() { return TheScenarioState.pendingWaits > 0 || !IsTopProcess("Script"); }

// The record zeroed for a run; the answers just read and `replayPages` stay.
void ZeroReplayRecord() {
  ReplayState& r = TheReplayState;
  r.replayActive = 0;
  r.answerPosition = 0;
  r.replaySeconds = 0.0;
  r.musicNumber = 0;
  r.musicMode = 0;
  r.musicVolume = 0;
}

// A page passed on the way: its backlog entry is emptied instead of kept.
void DropPageFromBacklog() {
  const BacklogRecordingPause pause;
  CommitBacklogPage();
}

void ShowReachedPage() {
  MessageState& m = TheMessageState;
  CommitBacklogPage();
  m.textShown = true;
  m.windowFade = 0.0f;
  UpdateMessagePlanes();
}

// The master volume of every sound, silenced for the run and put back after it.
class SilencedSound {
 public:
  SilencedSound() {
    if (TheDirectSound == nullptr) return;
    saved_ = TheDirectSound->masterVolume;
    TheDirectSound->SetMasterVolume(kSilentVolume);
  }
  ~SilencedSound() {
    if (TheDirectSound != nullptr) TheDirectSound->SetMasterVolume(saved_);
  }
  SilencedSound(const SilencedSound&) = delete;
  SilencedSound& operator=(const SilencedSound&) = delete;

 private:
  LONG saved_ = 0;
};

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t ReadWord(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

constexpr size_t kReplayHeaderSize = 12;
constexpr size_t kAnswerSize = 8;

}  // namespace

void RecordAnswer(int32_t index, int32_t code) {
  TheReplayState.recordedAnswers.push_back({index, code});
}

const RecordedAnswer* TakeRecordedAnswer() {
  ReplayState& r = TheReplayState;
  const uint32_t position = r.answerPosition++;
  return position < r.recordedAnswers.size() ? &r.recordedAnswers[position] : nullptr;
}

void ResetReplayState() {
  TheReplayState = ReplayState{};
  TheMessageState.pageCounter = 0;
}

size_t WriteReplayBlock(std::vector<uint8_t>& out) {
  const ReplayState& r = TheReplayState;
  const size_t before = out.size();
  const bool worthReplaying = r.replayPages != 0 && TheEngineSwitches[kPositionFrozen] == 0;
  AppendWord(out, 1);
  AppendWord(out, worthReplaying ? static_cast<uint32_t>(TheMessageState.pageCounter) : 0u);
  AppendWord(out, static_cast<uint32_t>(r.recordedAnswers.size()));
  for (const RecordedAnswer& answer : r.recordedAnswers) {
    AppendWord(out, static_cast<uint32_t>(answer.index));
    AppendWord(out, static_cast<uint32_t>(answer.code));
  }
  return out.size() - before;
}

const uint8_t* ReadReplayBlock(const uint8_t* block, size_t size) {
  if (block == nullptr || size < kReplayHeaderSize) {
    LogPrintf("%s:%s: error. replay block cut short", "script", "ReadReplayBlock");
    return nullptr;
  }
  const uint32_t pages = ReadWord(block + 4);
  const uint32_t count = ReadWord(block + 8);
  if (pages > kMostReplayPages) {
    LogPrintf("%s:%s: error. pages(%u) beyond the replay's bound", "script", "ReadReplayBlock",
              pages);
    return nullptr;
  }
  if (count > (size - kReplayHeaderSize) / kAnswerSize) {
    LogPrintf("%s:%s: error. answers(%u) beyond the save", "script", "ReadReplayBlock", count);
    return nullptr;
  }
  std::vector<RecordedAnswer> answers(count);
  const uint8_t* at = block + kReplayHeaderSize;
  for (RecordedAnswer& answer : answers) {
    answer.index = static_cast<int32_t>(ReadWord(at));
    answer.code = static_cast<int32_t>(ReadWord(at + 4));
    at += kAnswerSize;
  }
  TheMessageState.pageCounter = static_cast<int32_t>(pages);
  TheReplayState.recordedAnswers = std::move(answers);
  return at;
}

void RunOneStep() {
  MessageState& m = TheMessageState;
  MessageWindowState& w = TheMessageWindow;
  if (m.pageWaiting && m.textShown) EndPage();
  TheScenarioState.wheelAccumulator = WheelResetValue();
  w.skipLatched = false;
  w.autoMode = false;
  TheReplayState.replaySeconds = 0.0;
  if (CLuaScripter* manager = ScriptManager()) RunScript(*manager);
  const double steps = TheReplayState.replaySeconds / kReplayPictureStep;
  const int updates =
      static_cast<int>(steps > 0.0 ? std::min(steps, kMostPictureUpdates) : 0.0) + 1;
  for (int i = 0; i < updates; ++i) UpdatePictures(kReplayPictureStep);
}

bool LoadReplay() {
  if (ScriptManager() == nullptr) return false;
  MessageState& m = TheMessageState;
  const int32_t target = m.pageCounter;
  if (target <= 0) return true;
  bool reached = true;
  {
    SilencedSound silence;
    ZeroReplayRecord();
    m.pageCounter = 0;
    TheReplayState.replayActive = 1;
    int stalled = 0;
    while (m.pageCounter < target) {
      const int32_t pagesBefore = m.pageCounter;
      const uint32_t answersBefore = TheReplayState.answerPosition;
      const ScriptPosition before = CurrentPosition();
      RunOneStep();
      if (m.lineCount > 0) {
        if (m.pageCounter < target)
          DropPageFromBacklog();
        else
          ShowReachedPage();
      }
      const bool moved = m.pageCounter != pagesBefore ||
                         TheReplayState.answerPosition != answersBefore ||
                         !(CurrentPosition() == before);
      if (HeldByAGameMode()) {
        LogPrintf("%s:%s: warning. replay held by a game mode at page(%d) of (%d)", "script",
                  "LoadReplay", m.pageCounter, target);
        if (m.lineCount > 0) ShowReachedPage();
        break;
      }
      stalled = moved ? 0 : stalled + 1;
      if (stalled >= kStallLimit) {
        LogPrintf("%s:%s: warning. replay stalled at page(%d) of (%d)", "script", "LoadReplay",
                  m.pageCounter, target);
        if (m.lineCount > 0) ShowReachedPage();
        reached = false;
        break;
      }
    }
    TheReplayState.replayActive = 0;
    FinishReplayedMusic();
  }
  return reached;
}

const uint8_t* LoadScriptData(const uint8_t* block, size_t size) {
  if (!Script::SetData(block, size, ScriptVariables())) {
    LogPrintf("%s:%s: error. Script::SetData", "script", "LoadScriptData");
    return nullptr;
  }
  PlayScenarioSe("se001");
  EngineSwitches& sw = TheEngineSwitches;
  sw[kLoadAllowed] = 1;
  sw[kSaveAllowed] = 1;
  sw[kTitleAllowed] = 1;
  StopMusic();
  RequestMusicRestart();
  sw[kPostingAllowed] = 0;
  return block + ReadWord(block + 8);
}
