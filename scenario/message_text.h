// Message text and pages (Part 5.120): the operations of the page state and the reveal schedule
// that the scenario process and the scenario reset call. The commands of the Part come later.
#pragma once

// The scenario reset's part: empties `glyphQueue` (fonts released), zeroes `revealSchedule`,
// `revealClock` and `pageWaitSeconds`, `charDelayOverride` -1, `textDrawPoint` unset and
// `textColumns` 30.
void ResetMessageText();
// Draws every glyph whose reveal time has come (0 <= `revealAt` <= `revealClock`) and marks it
// drawn (-1), releasing its font.
void RevealDueGlyphs();
// No glyph is pending (none has `revealAt` >= 0).
bool IsRevealDone();
// Any glyph pending.
inline bool IsRevealPending() { return !IsRevealDone(); }
// Every pending glyph becomes due now (`revealAt` 0).
void RevealAllNow();
// The page end: `lineCount` -1, `pageWaiting`, `autoDeadlineMs` and `textShown` cleared,
// `windowFade` 0, the message planes updated at once, and the playing voices stopped when the
// `VoiceSkip` setting is on.
void EndPage();
