// The Wine prefix that Windows programs of this user run in: its folder, the string values of its
// machine registry and its drive letters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// $WINEPREFIX when it names an absolute folder, else $HOME/.wine; a disk path, empty when neither
// variable gives one.
std::string WinePrefixFolder();

// A string value of the prefix's local machine ("system.reg"), as a 32-bit program reads it: a key
// under "Software" is looked for under "Software\Wow6432Node" first, where a 64-bit prefix keeps
// those programs, then as named. UTF-8; empty when the file, the key or the value is missing.
std::string ReadWineMachineString(std::string_view keyPath, std::string_view name);

// A Windows path of the prefix ("C:\Games\x\", UTF-8) as a game path, its drive followed through
// the prefix's link "dosdevices\c:"; empty when it has no drive letter or the drive is not linked.
std::string WineGamePath(std::string_view windowsPath);

}  // namespace platform
