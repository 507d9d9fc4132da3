// Model and field file names of the guild scene: relative names lie under the mesh folder.
#pragma once

#include <string>

namespace pellix {

// The path of a model file: a relative name through the mesh folder's key, any other as given;
// empty when it does not fit.
std::string GuildMeshPath(const char* name);

}  // namespace pellix
