// `CFieldMap`: one loaded model placed in the scene (a field, a guild room or object, a unit skin,
// an effect mesh), kept in the global field-map list; the first resets the global scene state and
// the last frees its pass resources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scene/field/model.h"
#include "scene/text/field_environment.h"
#include "scene/text/material_extend.h"

class CFieldMap {
 public:
  // Count 1, no model; appended to the field-map list (resetting the scene state when it is the
  // first).
  CFieldMap();
  CFieldMap(const CFieldMap&) = delete;
  CFieldMap& operator=(const CFieldMap&) = delete;

  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 the map is deleted. Returns the new count.
  int32_t Release();

  // Replaces the model with one loaded from the file (sharing the mesh of an equal file already
  // loaded); the first map of a file adds its features and mirror to the scene state. The new
  // model, or null when it did not load.
  static CModel* Load(CFieldMap* map, const char* path, CXFileExtend* extension,
                      const SFieldEnv* environment, bool clone);

  int32_t count = 1;
  CModel* model = nullptr;
  std::string name;

 protected:
  virtual ~CFieldMap();
};

// What the first load of a model file adds to the scene state: its features and those every field
// offers, and the mirror of its reflecting subsets (averaged with an earlier field's).
void AddFieldLoadFeatures(const SModelLoadContext& context);

// The first field map whose model's mesh was loaded from `path` (ignoring case), or null.
CFieldMap* FindFieldMapByModel(const char* path);

// The material extension reader of the model file (the ".txt" beside it), loaded; null when there
// is no such file.
std::unique_ptr<CXFileExtend> LoadModelExtension(const char* path);
