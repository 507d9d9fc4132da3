// Picture paths built from names that scripts give: the name goes under one of the picture folders
// ("visual", "stand", "face", "trans", "sprite"), so a name that could leave that folder is refused.
#pragma once

#include <string>

// True when the name may be joined under a picture folder: not absolute, no drive or other ":",
// no ".." component. Refused names are logged with the folder they were meant for.
bool IsSafePictureName(const char* folder, const char* name);

// "folder\name" into `out`; false (logged, `out` emptied) when the name is refused.
bool JoinPicturePath(const char* folder, const char* name, std::string& out);
