// Message text and pages: the queue of `_text` lines, closing a page (`_page`) with its layout,
// backlog record, reveal and auto-advance deadline, and the page end that lets the script go on.
#pragma once

#include <cstdint>
#include <string_view>

#include "scenario/message_page_reveal.h"

// `_text`: appends a copy of the text (null is empty) to the queue; true.
bool PushMessageText(const char* text);
// `_page`, in the script's argument order: counts the page, marks it read when `mark` is set, lays
// the queued lines out, arms the thumbnail, empties the speaker name, starts the page wait with its
// deadline (`seconds` > 0 after the reveal, else the auto wait in auto mode) and shows the text.
void ShowPage(int32_t page, double seconds, bool mark);
// Lays out every queued string in order and empties the queue (`_page`, and `_select` before it
// shows its choices).
void FlushMessageText();
// Lays out one string of the page: global words expanded, recorded in the backlog and the page
// text, the name plate first when a speaker is set. False, after the log's warning, when a
// character could not be shown.
bool LayoutMessageString(std::string_view text);

// The page end: `lineCount` -1, `pageWaiting`, `autoDeadlineMs` and `textShown` cleared,
// `windowFade` 0, the message planes updated at once, and the playing voices stopped when the
// "VoiceSkip" setting is on.
void EndPage();
// The scenario reset's part: the text queue and the reveal emptied, `pageWaitSeconds` 0, the
// character delay back to the setting, the draw point unset and 30 columns.
void ResetMessageText();

// Puts the message entries of the scenario's service table in place.
void InstallMessageTextServices();
