// `pellix::CFieldObj`: the room's field in the guild scene, drawn through the field renderer with
// the listed objects, their shadows and the effect layers at its render stages, and an optional
// screen zoom made from a copy of the back buffer. `pellix::CGldFieldObj` is the guild hall's.
#pragma once

#include <array>
#include <memory>

#include "guild/guild_object.h"
#include "platform/d3d9/d3d9.h"

class CFieldMap;
class D3DTexture;

namespace pellix {

struct ScreenZoom {
  float factor = 1.02f;
  float amount = 0;
  float centerX = 0.5f;
  float centerY = 0.5f;
};

class CFieldObj : public CObject {
 public:
  // How often the back buffer is copied while the zoom is on.
  static constexpr double kCapturePeriod = 1.0 / 60;
  // The stage codes carrying these pass flags (shadow passes) are passed through.
  static constexpr uint32_t kPassedThroughFlags = 0x30000000;

  ~CFieldObj() override;
  const char* ClassName() const override { return "CFieldObj"; }

  void Release() override;
  // The field model with its material extension under the guild's environment; false when it
  // does not load.
  bool Load(const char* name) override;
  void Update(double step) override;

  // Asked before each of the field's render stages; false skips the stage.
  virtual bool OnDrawStage(int32_t /*stage*/, uint32_t /*a*/, CFieldMap* /*b*/) { return true; }
  // Draws the field into the rectangle (null: the whole back buffer).
  virtual void DrawField(const RECT* rect);

  // The field renderer's answer for one stage: what this object draws there.
  bool DrawStage(int32_t stage, uint32_t passFlags, CFieldMap* map);

  CFieldMap* map() const { return map_.get(); }
  D3DTexture* capture() const { return capture_.get(); }
  bool captured() const { return captured_; }

  // The third set is the one drawn.
  std::array<ScreenZoom, 3> zoom;

 private:
  void CaptureScreen(double step);
  void DrawZoom() const;

  std::shared_ptr<CFieldMap> map_;
  std::shared_ptr<D3DTexture> capture_;
  bool captured_ = false;
  double capturedTime_ = 0;
};

class CGldFieldObj : public CFieldObj {
 public:
  const char* ClassName() const override { return "CGldFieldObj"; }
  // Its added stage also draws the placement cursor, with fog off.
  bool OnDrawStage(int32_t stage, uint32_t a, CFieldMap* b) override;
};

// Reads the "_env.txt" beside a field model into the guild's environment, first reset to its
// defaults; false, with the defaults again, when it cannot be read.
bool LoadFieldEnvText(const char* modelName);

}  // namespace pellix
