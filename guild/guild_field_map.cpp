// Model files of the guild scene.
#include "guild/guild_field_map.h"

#include "core/path_table.h"
#include "scene/field/field_map.h"

namespace pellix {

namespace {

void ReleaseMap(CFieldMap* map) { map->Release(); }

}  // namespace

// A null name gives an empty path, as does one too long for the buffer.
std::string GuildMeshPath(const char* name) {
  if (name == nullptr) return {};
  if (!IsRelativeDataName(name)) return name;
  char path[kPathBufferSize];
  return BuildPathTo(PathKey::kMesh, path, name) != nullptr ? path : std::string();
}

std::shared_ptr<CFieldMap> LoadGuildFieldMap(const char* name, const SFieldEnv* environment) {
  const std::string path = GuildMeshPath(name);
  if (path.empty()) return nullptr;
  // The deleter calls Release rather than delete, and it also runs when the load below fails, so a
  // half-loaded map is given back the same way as one in use.
  std::shared_ptr<CFieldMap> map(new CFieldMap, ReleaseMap);
  const std::unique_ptr<CXFileExtend> extension = LoadModelExtension(path.c_str());
  if (CFieldMap::Load(map.get(), path.c_str(), extension.get(), environment, false) == nullptr)
    return nullptr;
  return map;
}

}  // namespace pellix
