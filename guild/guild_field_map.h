// The models of the guild scene (the room's field and standing models): a field map loaded from a
// file, relative names lying under the mesh folder.
#pragma once

#include <memory>
#include <string>

class CFieldMap;
struct SFieldEnv;

namespace pellix {

// The path of a model file: a relative name through the mesh folder's key, any other as given;
// empty when it does not fit.
std::string GuildMeshPath(const char* name);

// A new field map of the model with its material extension, under the environment (none for a
// standing model); released with its last holder. Null when it does not load.
std::shared_ptr<CFieldMap> LoadGuildFieldMap(const char* name, const SFieldEnv* environment);

}  // namespace pellix
