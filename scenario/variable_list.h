// The variable list "_variable.esc" of the script variable viewer: its reader, which
// reads no file and no variable, so that it can be tested and fuzzed alone (the body is in
// scenario/variable_viewer.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One variable of the list: its name and comment (Shift-JIS).
struct ListedVariable {
  std::string name;
  std::string comment;
};
// The variables between the line "グローバル変数インデックス" and the line whose identifier is
// "end": a line starting with an identifier names one, its comment the text after the next "/"
// (tabs, spaces and further "/" skipped) to the end of that line, empty when no "/" follows.
// Nothing without the header line.
std::vector<ListedVariable> ParseVariableList(std::string_view text);
