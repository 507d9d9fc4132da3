// Visits every entry of a mounted pack through its own lookups: a "*" search in each folder, depth
// first, so the walk sees exactly what the game can find.
#pragma once

#include <functional>
#include <string>

#include "core/file_info.h"
#include "core/pack.h"

namespace pak {

// Calls `visit` with each entry's pack path (lowered, backslash-separated) and what Find gave.
void WalkPack(_CPack& pack,
              const std::function<void(const std::string& path, const FileInfo& info)>& visit);

}  // namespace pak
