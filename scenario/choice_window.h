// Choices: the choice window of `_select` and `_param`, its placement and its
// handler, and the position and colour of the next window (`_SetMenuPos`, `_SetMenuColor`). The
// records are in scenario/engine_switches.h.
#pragma once

#include <array>
#include <cstdint>

struct UiWindow;

// `_select`: shows the pending window (made when missing) with the items up to the first empty
// one, each " %s " with its position as user value; in a replay takes the next recorded answer.
// A window that cannot be made logs, sets "Result" and "Code" to -1 and leaves `choiceOpen` clear.
void ShowChoices(int32_t id, bool cancel, int32_t initial,
                 const std::array<const char*, 16>& items);
// `_param`: one row of the pending window with the prefixes "!", "*", "+", "@"; an empty text
// discards the pending window.
void AddSelectItem(const char* text, int32_t code, const char* tip);
// A centred window with the line height trunc(B x 1.2) and the choice handler, null when it
// cannot be made; takes `menuPosition` and `menuColor` and puts them back to their defaults.
UiWindow* MakeChoiceWindow();
// Sizes and places the pending window below the page text.
void PlaceChoiceWindow();
// The handler of every choice window: decide (1), cancel (2), destroyed (18).
int32_t ChoiceWindowHandler(UiWindow* window, int32_t message, intptr_t parameter, void* context);

// `_SetMenuPos` and `_SetMenuColor`.
void SetMenuPosition(double x, double y);
void SetMenuColor(int32_t a, int32_t r, int32_t g, int32_t b);
// Alpha in bits 31-24, red 23-16, green 15-8, blue 7-0, from the low byte of each.
uint32_t PackMenuColor(int32_t a, int32_t r, int32_t g, int32_t b);

// The row colours.
inline constexpr uint32_t kChoiceRowColor = 0xFF734D44;
inline constexpr uint32_t kChoiceMarkedColor = 0xFF0090FF;
// The backlog's speaker of a choice line, and the line of a cancel (Shift-JIS).
extern const char* const kChoiceSpeaker;
extern const char* const kChoiceCancelText;
