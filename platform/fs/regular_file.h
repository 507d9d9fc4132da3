// Deleting a file that the program wrote itself, in a folder of its own.
#pragma once

#include <string_view>

namespace platform {

// Deletes the file only when it is a regular file itself: a link (even one to a regular file), a
// folder or anything else is left alone. False when nothing was deleted.
bool DeleteRegularFile(std::string_view gamePath);

}  // namespace platform
