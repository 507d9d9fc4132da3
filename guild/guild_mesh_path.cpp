// Model file names.
#include "guild/guild_mesh_path.h"

#include "core/path_table.h"

namespace pellix {

// Builds model paths in a stack buffer copied out as a string; null gives empty, like a failed
// build.
std::string GuildMeshPath(const char* name) {
  if (name == nullptr) return {};
  if (!IsRelativeDataName(name)) return name;
  char path[kPathBufferSize];
  return BuildPathTo(PathKey::kMesh, path, name) != nullptr ? path : std::string();
}

}  // namespace pellix
