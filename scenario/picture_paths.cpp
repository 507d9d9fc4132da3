#include "scenario/picture_paths.h"

#include <cstring>

#include "shell/core/log.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasParentComponent(const char* name) {
  const char* start = name;
  for (const char* p = name;; ++p) {
    if (*p == '\0' || IsSeparator(*p)) {
      if (p - start == 2 && start[0] == '.' && start[1] == '.') return true;
      if (*p == '\0') return false;
      start = p + 1;
    }
  }
}

}  // namespace

bool IsSafePictureName(const char* folder, const char* name) {
  const bool safe = name != nullptr && !IsSeparator(name[0]) && std::strchr(name, ':') == nullptr &&
                    !HasParentComponent(name);
  if (!safe) LogPrintf("%s: refused picture name \"%s\"", folder, name != nullptr ? name : "");
  return safe;
}

bool JoinPicturePath(const char* folder, const char* name, std::string& out) {
  out.clear();
  if (!IsSafePictureName(folder, name)) return false;
  out.append(folder).append("\\").append(name);
  return true;
}
