// Directory search with "*" and "?" in the last component, matched character by character after
// the game's lower-casing, so a double-byte character counts as one and its trail byte is no letter.
#include "platform/fs/file_search.h"

#include <dirent.h>

#include <algorithm>

#include "platform/fs/paths.h"
#include "platform/fs/wildcard.h"
#include "platform/text/cp932.h"

namespace platform {
namespace {

// As the game's file system: a name without a dot also matches as if it ended in one ("*.*").
bool NameMatches(const std::string& loweredPattern, const std::string& loweredName) {
  if (WildcardMatch(loweredPattern, loweredName)) return true;
  return loweredName.find('.') == std::string::npos &&
         WildcardMatch(loweredPattern, loweredName + ".");
}

}  // namespace

bool FileSearch::First(std::string_view gamePattern, FoundFile* found) {
  matches_.clear();
  next_ = 0;
  const size_t nameOffset = LastComponentOffset(gamePattern);
  const std::string_view gameFolder = gamePattern.substr(0, nameOffset);
  const std::string pattern = LowerCp932(gamePattern.substr(nameOffset));
  // A relative pattern searches the working folder. Pushed, not assigned: GCC 12 takes a literal
  // assigned to a string for an overlapping copy (-Wrestrict).
  std::string folder = gameFolder.empty() ? std::string() : ToDiskPath(gameFolder);
  if (folder.empty()) folder.push_back('.');
  if (folder.back() != '/') folder.push_back('/');

  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string diskName = entry->d_name;
    if (diskName == "." || diskName == "..") continue;
    const std::string name = Utf8ToCp932(diskName);
    if (Cp932ToUtf8(name) != diskName) continue;  // no CP932 name reaches it
    if (!NameMatches(pattern, LowerCp932(name))) continue;
    FoundFile file;
    file.name = name;
    if (!GetDiskFileFacts(folder + diskName, &file.facts)) continue;  // gone meanwhile
    matches_.push_back(std::move(file));
  }
  closedir(dir);
  std::sort(matches_.begin(), matches_.end(), [](const FoundFile& a, const FoundFile& b) {
    const int folded = lstrcmpiA(a.name.c_str(), b.name.c_str());
    return folded != 0 ? folded < 0 : a.name < b.name;
  });
  return Next(found);
}

bool FileSearch::Next(FoundFile* found) {
  if (next_ >= matches_.size()) return false;
  if (found) *found = matches_[next_];
  ++next_;
  return true;
}

}  // namespace platform
