// The staff roll process "Staffroll": it takes over the screen while its rolls scroll, may be
// hurried or skipped from the second roll on, fades out over four seconds and leaves its last
// frame behind as the scenario's layer "BG".
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/process.h"
#include "scenario/staff_roll.h"

class CStaffProcess : public CProcess {
 public:
  CStaffProcess(bool whiteText, bool skipAllowed);
  ~CStaffProcess() override;

  // Hurries the rolls while Ctrl is held (skipping allowed); starts the end fade when the rolls
  // are over or the player ends them; at its end captures the screen and releases the process.
  int32_t Update(double step) override;
  int32_t Draw() override;

  std::vector<std::unique_ptr<CStaffRoll>> rolls;
  const bool whiteText;
  const bool skipAllowed;  // "StaffSkip" was set before this roll began
  bool finished = false;
  double endTimer = DBL_MAX;  // seconds of the end fade; DBL_MAX until it starts
};

// `_BeginStaffroll`: the process on top of the stack with the roll of that data file. A roll that
// cannot be loaded releases the process at once and gives null.
CStaffProcess* BeginStaffRoll(const char* name, bool whiteText);
