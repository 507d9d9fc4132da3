// The notice of `_Message`: a short list of coloured lines in an older 2D window above the
// scenario, recorded in the backlog, closed by a click and reaching the backlog like the message
// window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UiWindow;

// Line colours: "*" marks a highlighted line, every other line has the normal colour.
inline constexpr uint32_t kNoticeMarkedColor = 0xFF0090FF;
inline constexpr uint32_t kNoticeLineColor = 0xFF734D44;

// One line of a notice as its window shows it.
struct NoticeLine {
  uint32_t flags;  // the item flags: no highlight, and centred ("+") or disabled ("*")
  uint32_t color;
  std::string text;  // without its mark
};

// The lines of a text split at CR, LF and "/", empty pieces skipped.
std::vector<NoticeLine> SplitNoticeLines(std::string_view text);

// `_Message`: nothing during a replay; otherwise the text with its global words expanded shown in
// a new focused window at row y x (back-buffer height), window flags 128 (modal) when `flag` is
// set, else 2 (disabled), and recorded in the backlog.
void ShowNotice(const char* text, bool flag, double y);

// The notice window's handler; the context is the window that had the focus before it.
int32_t NoticeHandler(UiWindow* window, int32_t message, intptr_t value, void* context);
