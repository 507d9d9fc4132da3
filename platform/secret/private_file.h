// Files only their user may read: made in folders of mode 0700 as a file of mode 0600, written
// whole to a new file that is synced and renamed over the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share.
std::string XdgDataHome();

// The file's bytes; empty when it is missing, not a regular file, empty or longer than `limit`.
std::vector<uint8_t> ReadPrivateFile(const std::string& path, size_t limit);
bool WritePrivateFile(const std::string& path, const std::vector<uint8_t>& bytes);
void RemovePrivateFile(const std::string& path);
