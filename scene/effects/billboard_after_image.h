// `CBBAfter`: a billboard that leaves a still copy of itself every interval of its life.
#pragma once

#include "scene/effects/billboard.h"

class CBBAfter : public CBillboard {
 public:
  using CBillboard::CBillboard;
  bool Update(double step) override;
  // Hands a plain copy that stays where this one is now to the manager of its layer.
  void SpawnAfterImage();

  double afterImageInterval = 0;  // seconds; 0: none
  double afterImageLifetime = 0;  // seconds
};
