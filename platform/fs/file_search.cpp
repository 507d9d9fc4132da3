// Directory search with "*" and "?" in the last component, matched character by character after
// the game's lower-casing, so a double-byte character counts as one and its trail byte is no letter.
#include "platform/fs/file_search.h"

#include <dirent.h>

#include <algorithm>

#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace platform {
namespace {

// The CP932 characters of a string, each one or two bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < text.size();) {
    const size_t n = IsDBCSLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Glob match with one backtracking point for the last "*": linear in practice, never exponential.
bool Matches(const std::vector<std::string_view>& pattern, const std::vector<std::string_view>& name) {
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == "*") {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == "*") ++p;
  return p == pattern.size();
}

// As the game's file system: a name without a dot also matches as if it ended in one ("*.*").
bool NameMatches(const std::string& loweredPattern, const std::string& loweredName) {
  const auto pattern = Characters(loweredPattern);
  if (Matches(pattern, Characters(loweredName))) return true;
  return loweredName.find('.') == std::string::npos && Matches(pattern, Characters(loweredName + "."));
}

// Splits at the last backslash or slash outside a double-byte character.
size_t LastSeparator(std::string_view path) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size();) {
    if (path[i] == '\\' || path[i] == '/') last = i;
    i += IsDBCSLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size() ? 2 : 1;
  }
  return last;
}

}  // namespace

bool FileSearch::First(std::string_view gamePattern, FoundFile* found) {
  matches_.clear();
  next_ = 0;
  const size_t separator = LastSeparator(gamePattern);
  const std::string_view gameFolder =
      separator == std::string_view::npos ? std::string_view() : gamePattern.substr(0, separator + 1);
  const std::string pattern = LowerCp932(
      separator == std::string_view::npos ? gamePattern : gamePattern.substr(separator + 1));
  std::string folder = gameFolder.empty() ? std::string(".") : ToDiskPath(gameFolder);
  if (folder.empty()) folder = ".";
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
