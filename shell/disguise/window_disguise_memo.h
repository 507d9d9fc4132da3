// The fake editor's memo: "memo.txt" in the game's documents folder, shown in the editor and
// written back when it closes; text that could not be written waits in memory for the next editor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

// The text a file's bytes show: UTF-16 (either order) and UTF-8 by their byte-order marks,
// converted to CP932; anything else as CP932 already. The text ends at a zero character.
std::string DecodeMemo(const unsigned char* bytes, size_t size);
// Every line break (CR, LF or CR LF) as CR LF.
std::string WithCrLf(std::string_view text);

// Once per editor: the cached text when a save failed earlier, else the file's (none: empty).
void LoadMemo(HWND editor);
// Only when the memo was loaded into this editor: the text, with CR LF breaks, to the file.
void SaveMemo(HWND editor);
// A new editor: its memo is not loaded yet.
void ForgetMemoLoaded();
// Tests: the cached text that waits for the next editor (empty when none).
bool MemoCached(std::string* text);
void ResetMemoState();
