// The backlog's pages: the current entry collects a page while it is laid out and played, and
// becomes part of the history the first time the page is drawn, unless it holds nothing to read
// or hear.
#include "scenario/backlog_entries.h"

#include <string_view>
#include <utility>

#include "core/log.h"
#include "media/fonts/d3d_font.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/no_break_tables.h"

namespace {

// Keeps one page under construction beside a queue of finished ones. The setters write to the
// current entry, and a commit moves it to the end of the history when it qualifies, then starts an
// empty one either way. One-shot entries go through the same setters and commit: the unfinished
// page is swapped out first and put back afterwards.
constexpr std::string_view kFullWidthSpace = "\x81\x40";

std::deque<BacklogEntry> History;
// Its font stays zeroed until a font is set or an empty entry replaces it.
BacklogEntry Current;

// The message font's description, else the default message font template's.
LOGFONTA MessageFontDescription() {
  const D3DFont* font = TheMessageState.defaultFont;
  return font != nullptr ? font->key : MessageFontTemplate(0);
}

BacklogEntry EmptyEntry() {
  BacklogEntry entry;
  entry.font = MessageFontDescription();
  return entry;
}

bool IsBlankCharacter(std::string_view c) {
  return c == kFullWidthSpace || c == " " || c == "\t" || c == "\r" || c == "\n";
}

bool HasVisibleText(const std::string& line) {
  // Steps by whole characters, so that both bytes of a full-width space are compared together.
  for (std::string_view rest = line; !rest.empty();) {
    const std::string_view c = FirstCharacter(rest);
    if (!IsBlankCharacter(c)) return true;
    rest.remove_prefix(c.size());
  }
  return false;
}

// Voices are counted, not checked by name, so a voice recorded as "" also keeps a page without
// visible text.
bool WorthKeeping(const BacklogEntry& entry) {
  if (!entry.voices.empty()) return true;
  for (const std::string& line : entry.lines) {
    if (HasVisibleText(line)) return true;
  }
  return false;
}

}  // namespace

const std::deque<BacklogEntry>& BacklogHistory() { return History; }

const BacklogEntry& CurrentBacklogEntry() { return Current; }

void AddBacklogLine(const std::string& line) {
  if (!IsBacklogOpen()) Current.lines.push_back(line);
}

void SetBacklogSpeaker(const char* name) {
  if (!IsBacklogOpen()) Current.name = name != nullptr ? name : "";
}

void SetBacklogFont(const LOGFONTA& font) {
  if (!IsBacklogOpen()) Current.font = font;
}

void SetBacklogFace(const char* name) {
  if (!IsBacklogOpen()) Current.face = name != nullptr ? name : "";
}

void AddBacklogVoice(const char* name) {
  if (!IsBacklogOpen()) Current.voices.emplace_back(name != nullptr ? name : "");
}

void CommitBacklogPage() {
  if (!IsBacklogOpen() && TheEngineSwitches[kBacklogRecordingOff] == 0 && WorthKeeping(Current))
    History.push_back(std::move(Current));
  // Runs even when nothing was recorded, so a rejected page is dropped and its lines cannot leak
  // into the next one. It also gives the moved-from entry a defined state.
  Current = EmptyEntry();
}

// Pauses can nest: an inner one saves 1 and puts 1 back, and the outer one then restores the
// original value.
BacklogRecordingPause::BacklogRecordingPause()
    : saved_(std::exchange(TheEngineSwitches[kBacklogRecordingOff], 1)) {}

BacklogRecordingPause::~BacklogRecordingPause() {
  TheEngineSwitches[kBacklogRecordingOff] = saved_;
}

void AddBacklogEntry(const char* text, const char* name, const char* voice, const char* face) {
  // Must come before the setters, which would otherwise write over the unfinished page.
  BacklogEntry page = std::exchange(Current, EmptyEntry());
  SetBacklogSpeaker(name);
  SetBacklogFace(face);
  AddBacklogVoice(voice);
  AddBacklogLine(text != nullptr ? text : "");
  CommitBacklogPage();
  Current = std::move(page);
}

void DumpBacklogEntry(const BacklogEntry& entry) {
  LogPrintf(" name  : %s", entry.name.c_str());
  if (!entry.face.empty()) LogPrintf(" face  : %s", entry.face.c_str());
  for (const std::string& voice : entry.voices) LogPrintf(" voice : %s", voice.c_str());
  for (size_t i = 0; i < entry.lines.size(); ++i)
    LogPrintf(i == 0 ? " msg   : %s" : "         %s", entry.lines[i].c_str());
}

void ClearBacklogEntries() {
  History.clear();
  Current = EmptyEntry();
}
