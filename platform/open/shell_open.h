// Opening a web page, a mail link or a folder with the desktop's chosen program, as the shell's
// "open" does: only http(s) and mailto addresses and folders that exist are opened.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/types.h"

inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

// The shell's open: operation null or "open", no parameters; target is CP932. Returns a value
// above 32 when the opener was started, else one of the errors above (cast as the interface does).
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* target,
                        const char* parameters, const char* directory, int showCommand);

// The argument handed to the opener for a CP932 target: a checked address, or the disk path of an
// existing folder; empty when the target is refused.
std::string ShellOpenArgument(std::string_view targetCp932);

// The opener program (tests point it elsewhere); "xdg-open" found on the PATH by default.
void SetShellOpenProgram(std::string program);
