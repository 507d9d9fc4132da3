// The walk over a mounted pack: each folder searched with "*", its sub-folders entered in turn.
#include "tools/pak/pak_walk.h"

#include <vector>

namespace pak {

void WalkPack(_CPack& pack,
              const std::function<void(const std::string& path, const FileInfo& info)>& visit) {
  std::vector<std::string> folders{""};
  while (!folders.empty()) {
    const std::string folder = std::move(folders.back());
    folders.pop_back();
    FileInfo info;
    const std::string pattern = folder + "*";
    for (bool found = pack.Find(&info, pattern.c_str()); found; found = pack.Find(&info, nullptr)) {
      const std::string path = folder + info.name;
      visit(path, info);
      if (info.attributes & 0x10) folders.push_back(path + "\\");
    }
  }
}

}  // namespace pak
