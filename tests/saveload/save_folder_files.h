// What the display suites that load saves share: the save folder's files with their sizes and write
// times, to tell what a load or a return to the title wrote.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/fs/paths.h"
#include "saveload/slot_files.h"

namespace display_test {

using SaveFolder = std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>;

inline SaveFolder SaveFiles() {
  SaveFolder files;
  const std::filesystem::path folder =
      std::filesystem::path(platform::ToDiskPath(SlotSavePath(1))).parent_path();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return files;
}

// The names of the files that are new or changed in `after`, each followed by a space, but those
// that begin with `beside`.
inline std::string Written(const SaveFolder& before, const SaveFolder& after,
                           const std::string& beside = {}) {
  std::string names;
  for (const auto& [name, file] : after) {
    if (!beside.empty() && name.rfind(beside, 0) == 0) continue;
    const auto found = before.find(name);
    if (found == before.end() || found->second != file) names += name + " ";
  }
  return names;
}

}  // namespace display_test
