// A directory search by game path with "*" and "?" in the last component, matched
// case-insensitively as the game's file system does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/file.h"

namespace platform {

struct FoundFile {
  std::string name;  // CP932, without folder
  FileFacts facts;
};

class FileSearch {
 public:
  // Starts a search; false when nothing matches. "." and ".." are never returned.
  // Matches come in name order.
  bool First(std::string_view gamePattern, FoundFile* found);
  bool Next(FoundFile* found);

 private:
  std::vector<FoundFile> matches_;
  size_t next_ = 0;
};

}  // namespace platform
