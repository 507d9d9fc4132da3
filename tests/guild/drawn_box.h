// Where a model object of the guild hall is drawn: the box of its model's positions in the world,
// which is what a player sees and clicks. The box is the last drawn frame's.
#pragma once

#include <cfloat>

#include "guild/model_object.h"
#include "scene/field/model.h"

namespace guild_test {

// False when the object has no model.
inline bool DrawnBox(const pellix::CModelObj& object, D3DXVECTOR3* low, D3DXVECTOR3* high) {
  CModel* model = object.model();
  if (model == nullptr || model->object == nullptr) return false;
  *low = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
  *high = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  return SUCCEEDED(ComputeBoundingBoxMesh(model, model->object->rootFrame, low, high));
}

}  // namespace guild_test
