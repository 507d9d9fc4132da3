// The update folder: "corvalis_plus" in the user's private temporary folder, holding the files of
// a downloaded update and nothing else of the program's.
#pragma once

#include <string>

namespace online {

// The folder as a game path ending in a backslash, made when missing; empty when the private
// temporary folder cannot be had.
std::string UpdateFolder();

// Deletes every regular file in the update folder; links, sub-folders and anything else stay.
// Failures are ignored.
void DeleteUpdateFiles();

}  // namespace online
