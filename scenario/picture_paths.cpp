/*
 * Joins a folder and a name only after the name is accepted; the output is emptied first, so a
 * null or refused name leaves no earlier path behind.
 */
#include "scenario/picture_paths.h"

#include "core/log.h"
#include "core/path_table.h"

bool IsSafePictureName(const char* folder, const char* name) {
  const bool safe = name != nullptr && IsRelativeDataName(name);
  if (!safe) LogPrintf("%s: refused picture name \"%s\"", folder, name != nullptr ? name : "");
  return safe;
}

bool JoinPicturePath(const char* folder, const char* name, std::string& out) {
  out.clear();
  if (!IsSafePictureName(folder, name)) return false;
  out.append(folder).append("\\").append(name);
  return true;
}
