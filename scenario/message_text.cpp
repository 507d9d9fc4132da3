// Message text and pages: the text queue, closing a page and its end.
#include "scenario/message_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "core/settings.h"
#include "media/fonts/d3d_font.h"
#include "scenario/backlog.h"
#include "scenario/backlog_entries.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/global_words.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_style.h"
#include "scenario/message_page_testing.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/read_page_records.h"
#include "scenario/replay_state.h"
#include "scenario/thumbnail_capture.h"
#include "scenario/voices.h"
#include "script/script_stack.h"

namespace {

bool (*voicePlaying)() = IsAnyVoicePlaying;

// Whole milliseconds of a time in seconds, within what the deadline holds.
uint32_t Milliseconds(double seconds) {
  return static_cast<uint32_t>(std::clamp(seconds * 1000.0, 0.0, 4294967295.0));
}

uint32_t SaturatingSum(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

uint32_t AutoInterval() { return static_cast<uint32_t>(std::max(Settings.MsgAutoInterval, 0)); }

// With switch 11 on only the first page after it was switched on is captured.
void ArmThumbnail() {
  RequestThumbnail();
  TheCaptureState.captureAllowed = TheEngineSwitches[kPositionFrozen] == 0;
}

void BeginPageWait() {
  MessageState& m = TheMessageState;
  const MessageWindowState& w = TheMessageWindow;
  m.autoDeadlineMs = 0;
  m.pageWaiting = true;
  RefreshButtons();
  if (w.autoMode || w.skipActive)
    BeginModeIndicator();
  else
    EndModeIndicator();
  ShowClickWaitCursor(true);
}

// A page's own seconds count from its last glyph; in auto mode a voice still playing keeps the
// page (the scenario waits for it, then the interval), else the longer of the auto wait and the
// reveal plus the interval.
void ArmDeadline(double seconds) {
  MessageState& m = TheMessageState;
  const uint32_t reveal = Milliseconds(GetRevealRemaining());
  if (seconds > 0.0) {
    m.pageWaitSeconds = seconds;
    m.autoDeadlineMs = SaturatingSum(reveal, Milliseconds(seconds));
  } else if (TheMessageWindow.autoMode) {
    if (voicePlaying()) {
      m.autoDeadlineMs = AutoInterval();
    } else {
      const uint32_t afterReveal =
          Settings.MsgAutoNoVoiceToSkip != 0 ? 0 : SaturatingSum(reveal, AutoInterval());
      m.autoDeadlineMs = std::max(m.autoWaitMs, afterReveal);
    }
  }
}

void AppendPageText(const std::string& text) {
  MessageState& m = TheMessageState;
  if (TheCaptureState.pageTextReset || TheReplayState.replayActive != 0) m.pageText.clear();
  TheCaptureState.pageTextReset = false;
  m.pageText += text;
}

bool HasSpeaker() {
  const char* name = TheMessageState.speakerName.data();
  return name[0] != '\0' && std::string_view(name) != "*";
}

// The name plate, once per page, then the string line by line; false when a character could not
// be shown.
bool LayoutLines(const std::string& text, D3DFont* font) {
  MessageState& m = TheMessageState;
  bool shown = true;
  bool pageStart = true;
  if (HasSpeaker()) {
    size_t unused = 0;
    shown = LayoutPageLine(pageStart, m.speakerName.data(), {}, unused, true, m.defaultFont, false);
    m.speakerName = {'*'};
  }
  size_t consumed = 0;
  bool firstLine = true;
  do {
    const size_t before = consumed;
    shown = LayoutPageLine(pageStart, {}, text, consumed, false, font, firstLine) && shown;
    firstLine = false;
    if (consumed <= before) break;  // a line that takes nothing would never end the string
  } while (consumed < text.size());
  return shown;
}

// A page that waits in auto mode at least the interval (and 200 ms) more for any text laid out.
void RaiseAutoWaitGrowth(uint32_t before) {
  MessageState& m = TheMessageState;
  if (m.autoWaitMs <= before) return;
  const uint32_t least = std::max<uint32_t>(AutoInterval(), 200);
  m.autoWaitMs = SaturatingSum(before, std::max(m.autoWaitMs - before, least));
}

}  // namespace

void SetVoicePlayingQueryForTesting(bool (*query)()) {
  voicePlaying = query != nullptr ? query : IsAnyVoicePlaying;
}

bool PushMessageText(const char* text) {
  TheMessageState.textQueue.emplace_back(text != nullptr ? text : "");
  return true;
}

void ShowPage(int32_t page, double seconds, bool mark) {
  MessageState& m = TheMessageState;
  ++m.pageCounter;
  if (mark) {
    if (const char* script = GetScriptName(0)) MarkPageRead(script, page);
  }
  FlushMessageText();
  ArmThumbnail();
  m.newPageForVoice = true;
  m.speakerName = {};
  BeginPageWait();
  ArmDeadline(seconds);
  m.textShown = true;
  m.windowFade = 0.0f;
  UpdateMessagePlanes();
  ShowClickWaitCursor(!IsInputLocked() && m.lineCount > 0);
}

void FlushMessageText() {
  // Moved out first: laying a string out may queue no text, but must not see its own queue.
  const std::vector<std::string> queue = std::move(TheMessageState.textQueue);
  TheMessageState.textQueue.clear();
  for (const std::string& text : queue) LayoutMessageString(text);
}

bool LayoutMessageString(std::string_view text) {
  MessageState& m = TheMessageState;
  const std::string expanded = ExpandGlobalWords(text);
  AppendPageText(expanded);
  if (std::string_view(m.speakerName.data()) != "*") SetBacklogSpeaker(m.speakerName.data());
  AddBacklogLine(expanded);
  D3DFont* font = GetMessageFont();
  if (font != nullptr) SetBacklogFont(font->key);
  const uint32_t before = m.lineCount > 0 ? m.autoWaitMs : AutoInterval();
  bool shown = true;
  if (EnsureMessageTarget()) {
    shown = LayoutLines(expanded, font);
    RaiseAutoWaitGrowth(before);
  }
  if (font != nullptr && font != m.defaultFont) font->Release();
  if (shown) return true;
  LogPrintf("%s", "");
  LogPrintf("%s:%s: warning. %.*s", "script", "_text", static_cast<int>(text.size()), text.data());
  DumpBacklog();
  LogPrintf("%s", "");
  return false;
}

void EndPage() {
  MessageState& m = TheMessageState;
  m.lineCount = -1;
  m.pageWaiting = false;
  m.autoDeadlineMs = 0;
  m.textShown = false;
  m.windowFade = 0.0f;
  UpdateMessagePlanes();
  if (Settings.VoiceSkip != 0) StopAllVoices();
}

void ResetMessageText() {
  MessageState& m = TheMessageState;
  // Text queued for a page that never closed belongs to the scenario that is being reset.
  m.textQueue.clear();
  ResetReveal();
  m.pageWaitSeconds = 0.0;
  m.charDelayOverride = -1.0;
  m.textDrawPoint = {kTextDrawPointUnset, kTextDrawPointUnset};
  m.textColumns = kDefaultTextColumns;
}
