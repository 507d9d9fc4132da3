/*
 * Builds the update folder's path on request, creating the folder if needed, and clears it of
 * regular files; without a usable path the clearing does nothing.
 */
#include "online/update_folder.h"

#include "platform/fs/file.h"
#include "platform/fs/file_search.h"
#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"

namespace online {

std::string UpdateFolder() {
  const std::string temp = platform::GetTempFolder();
  if (temp.empty()) return {};
  const std::string folder = temp + "corvalis_plus";
  if (!platform::CreateFolders(folder)) return {};
  // The trailing backslash lets callers append a file name directly.
  return folder + "\\";
}

void DeleteUpdateFiles() {
  const std::string folder = UpdateFolder();
  if (folder.empty()) return;
  platform::FileSearch search;
  platform::FoundFile found;
  for (bool more = search.First(folder + "*.*", &found); more; more = search.Next(&found))
    platform::DeleteRegularFile(folder + found.name);
}

}  // namespace online
