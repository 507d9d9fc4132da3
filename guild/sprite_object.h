// `pellix::CSpriteObj`: a sprite character standing in the guild scene, drawn by the object as a
// billboard, turning its drawing with its facing against the camera.
#pragma once

#include <memory>
#include <string>

#include "guild/guild_object.h"

class ISprite;

namespace pellix {

class CSpriteObj : public CObject {
 public:
  // The sprite's 3D group: drawn by the object, skipped by the global passes.
  static constexpr int32_t kSpriteGroup = 1;
  static constexpr float kPixelsPerWorldUnit = 40.0f;

  const char* ClassName() const override { return "CSpriteObj"; }

  void Release() override;
  // The sprite file under the character texture reduction; false when it does not load.
  bool Load(const char* name) override;

  void StopAnime() override;
  // The name may be a pattern ending in "%d" that the facing fills in.
  void StartAnime(const char* name, bool loop, double elapsed) override;
  // The length of that animation; an empty name asks for the current one.
  double GetAnimeTime(const char* name) override;

  void Update(double step) override;
  void Draw(int32_t pass, int32_t group) override;

  ISprite* sprite() const { return sprite_.get(); }
  const std::string& currentAnimation() const { return current_; }
  bool mirrored() const;

 private:
  void ShowFacing(double step);
  void PlaceSprite();

  std::shared_ptr<ISprite> sprite_;
  float snapped_ = 0;
  std::string current_;
  std::string requested_;
  uint32_t playFlags_ = 0;
};

}  // namespace pellix
