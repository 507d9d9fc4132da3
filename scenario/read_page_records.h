// The read-page record (save 900: which pages of each script the player has seen) and the
// chosen-choice record (save 901: which answers of each choice were taken). Both are keyed by the
// script's bare module name, loaded on first use, kept for the run and written whole.
#pragma once

#include <cstdint>

// What the last marked page told the scenario.
struct ReadPageMarks {
  bool pageIsNew = false;       // the last marked page had not been read before
  int32_t lastMarkedPage = -1;  // -1 when none
};
extern ReadPageMarks ReadPageState;

// Marks the page of the script (a path, or a bare module name) as read and returns true when it
// had not been read. An unread page ends latched skip unless a setting keeps skipping unseen text.
// False, marking nothing, for a page outside 0..2^20 and while save 900 cannot be read.
bool MarkPageRead(const char* scriptPath, int32_t page);

// Writes save 900 from memory; false when it could not be written.
bool SaveReadPages();
// Writes save 900 when a page has been marked unread since the last write; the scenario calls it
// before the script continues.
void SaveReadPagesIfChanged();
// The scenario reset: no page is marked any more. The records stay in memory, and a change not yet
// written is still written by the next SaveReadPagesIfChanged.
void ClearReadPageMarks();

// Records the answer code of the choice of the script, writing save 901 when the code is new;
// false for a choice id outside 0..2^20 and while save 901 cannot be read.
bool MarkChoiceChosen(const char* scriptPath, int32_t choiceId, int32_t code);
