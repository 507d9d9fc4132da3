// `pellix::CModelObj`: a three-dimensional model standing in the guild scene, drawn by the field
// renderer's model groups and placed, turned, tinted and animated by the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guild/guild_object.h"
#include "platform/d3d9/d3d9.h"

class CFieldMap;
class CModel;

namespace pellix {

class CModelObj : public CObject {
 public:
  // The cross-fade between two animations.
  static constexpr double kAnimationBlend = 0.2;

  const char* ClassName() const override { return "CModelObj"; }

  void Release() override;
  // The .x model with its material extension; false when it does not load.
  bool Load(const char* name) override;

  void StopAnime() override;
  void StartAnime(const char* name, bool loop, double elapsed) override;
  // The animation's period; an empty name asks for the current one.
  double GetAnimeTime(const char* name) override;

  void Update(double step) override;

  CModel* model() const;
  const std::string& currentAnimation() const { return current_; }

 private:
  void SwitchAnimation(double step);
  void PlaceModel();
  void TintMaterials();

  std::shared_ptr<CFieldMap> map_;
  std::string current_;
  std::string requested_;
  std::vector<D3DCOLORVALUE> baseDiffuse_;  // every material's own, in visiting order
  uint32_t tint_ = 0xFFFFFFFF;
};

// World = scaling (size x scale) x (rotation about the centre by yaw + pi, pitch and roll, then
// the translation pos + offset).
D3DXMATRIX ModelWorldMatrix(const CObject& object);

}  // namespace pellix
