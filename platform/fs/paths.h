// Game paths ("Z:\home\me\game\data\item.dat": CP932, backslashes, case-insensitive names) mapped
// to the Linux disk and back, and the folders the game keeps its files in.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The disk path (UTF-8) of a game path: the drive "Z:" stands for the root, backslashes become
// slashes, CP932 becomes UTF-8, and every component that exists on disk is matched
// case-insensitively. Components that do not exist are kept as written. Directory listings are
// cached per folder (checked against the folder's change time), so repeated misses cost little.
std::string ToDiskPath(std::string_view gamePath);

// True when the path's last name surely does not exist: the cached listing of its nearest folder on
// disk, checked with one stat, lacks it. False when it exists or cannot be told that cheaply.
bool IsAbsentOnDisk(std::string_view gamePath);

// The game path ("Z:\...", CP932) of an absolute disk path (UTF-8).
std::string ToGamePath(std::string_view diskPath);

// The game's relative-path test: no ":" anywhere and not a UNC path ("\\server").
bool IsRelativeGamePath(std::string_view gamePath);

// The game path of the running program file ("Z:\...\corvalis_plus").
std::string GetModuleFileName();

// The program file's folder as a game path, with its trailing backslash; asked for once a run.
const std::string& GetProgramFolder();

// Where the last component of a game path starts: just past its last backslash, slash or colon,
// stepping by character because a trail byte may be a backslash; 0 when it has none.
size_t LastComponentOffset(std::string_view gamePath);
// The last component itself (the file name of a path).
std::string_view LastComponent(std::string_view gamePath);

// The user's documents folder as a game path, without a trailing backslash:
// $XDG_DOCUMENTS_DIR, else the one named in user-dirs.dirs, else $HOME/Documents.
std::string GetDocumentsFolder();

// A per-user temporary folder of mode 0700 as a game path, ending in a backslash.
// Empty when no safe folder can be made.
std::string GetTempFolder();

}  // namespace platform
