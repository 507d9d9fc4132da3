// The backlog's pages: the entry of the page being built and the history of recorded pages,
// oldest first and without bound.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/gdiplus/logfont.h"

struct BacklogEntry {
  std::string name;                 // the speaker; empty: none
  std::string face;                 // the face picture; empty: none
  std::vector<std::string> voices;  // the voices played on the page
  LOGFONTA font{};                  // the font the page was laid out with
  std::vector<std::string> lines;   // the laid-out lines in order
};

// The recorded pages, oldest first.
const std::deque<BacklogEntry>& BacklogHistory();
// The entry of the page being built.
const BacklogEntry& CurrentBacklogEntry();

// Writes to the current entry; each is ignored while the backlog window is open.
void AddBacklogLine(const std::string& line);
void SetBacklogSpeaker(const char* name);
void SetBacklogFont(const LOGFONTA& font);
void SetBacklogFace(const char* name);   // null: none
void AddBacklogVoice(const char* name);  // null counts as ""

// A one-line entry (choices, `_RecordLog`), recorded at once; the current entry stays as it was.
void AddBacklogEntry(const char* text, const char* name, const char* voice, const char* face);

// While one lives, no page and no voice is recorded (engine switch 6 is on); the switch takes its
// own value back afterwards. For what the scene did not say: pages passed on the way of a replay,
// and the voices of the system's hooks around its questions.
class BacklogRecordingPause {
 public:
  BacklogRecordingPause();
  ~BacklogRecordingPause();
  BacklogRecordingPause(const BacklogRecordingPause&) = delete;
  BacklogRecordingPause& operator=(const BacklogRecordingPause&) = delete;

 private:
  int32_t saved_;
};

// Writes the entry in the log's dump lines.
void DumpBacklogEntry(const BacklogEntry& entry);

// Empties the current entry and the history.
void ClearBacklogEntries();
