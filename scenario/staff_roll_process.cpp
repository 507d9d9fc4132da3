// The staff roll process: its start with the skip permission, its frame, its end fade and capture.
#include "scenario/staff_roll_process.h"

#include <algorithm>

#include "core/log.h"
#include "core/settings_store.h"
#include "media/device/d3d_application.h"
#include "media/device/device_helpers.h"
#include "platform/dinput/dik_codes.h"
#include "scenario/pictures.h"
#include "scenario/scenario_input.h"

namespace {

constexpr double kEndFadeSeconds = 4.0;
constexpr double kHurriedMilliseconds = 10000.0;  // per second of a step while Ctrl is held
// Without music the roll keeps real time; with music the music's clock leads and a step adds only
// its seconds as milliseconds.
constexpr double kSilentMilliseconds = 1000.0;

bool CtrlHeld() { return ScenarioKeyHeld(DIK_LCONTROL) || ScenarioKeyHeld(DIK_RCONTROL); }

bool EndRequested() { return ScenarioKeyHeld(DIK_ESCAPE) || ScenarioMouseHeld(1); }

// Whether this roll may be skipped; the first roll ever is not, and allows it for the next ones.
bool ReadSkipPermission() {
  uint32_t value = 0;
  if (RegReadValue("main", "StaffSkip", &value, sizeof value) && value != 0) return true;
  RegWriteDword("main", "StaffSkip", 1);
  return false;
}

void SetDrawStates(IDirect3DDevice9* device) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  for (const D3DRENDERSTATETYPE off : {D3DRS_ALPHATESTENABLE, D3DRS_FOGENABLE, D3DRS_LIGHTING,
                                       D3DRS_SPECULARENABLE, D3DRS_ZENABLE})
    device->SetRenderState(off, FALSE);
  SetCanvasTextureStage();
}

}  // namespace

CStaffProcess::CStaffProcess(bool whiteText, bool skipAllowed)
    : CProcess("Staffroll"), whiteText(whiteText), skipAllowed(skipAllowed) {}

CStaffProcess::~CStaffProcess() = default;

int32_t CStaffProcess::Update(double step) {
  const bool hurried = skipAllowed && CtrlHeld();
  const double pace = hurried                      ? kHurriedMilliseconds
                      : StaffRollMusicClock() == 0 ? kSilentMilliseconds
                                                   : 1.0;
  for (const auto& roll : rolls) roll->advance += pace * step;
  if (endTimer == DBL_MAX) {
    if (finished || (skipAllowed && EndRequested())) endTimer = 0;
    return 1;
  }
  endTimer += hurried ? 10 * step : step;
  if (endTimer < kEndFadeSeconds) return 1;
  CaptureLayer(nullptr, nullptr, 0, 1.0f);
  Release();
  return 1;
}

// Without a device the rolls still keep time, so that they end.
int32_t CStaffProcess::Draw() {
  IDirect3DDevice9* device = D3DDevice();
  const D3DCOLOR background = whiteText ? 0xFF000000 : 0xFFFFFFFF;
  if (device != nullptr) {
    SetDrawStates(device);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    D3D_ColorFill(nullptr, background);
  }
  bool allEnded = true;
  for (const auto& roll : rolls) allEnded = roll->Step(whiteText) && allEnded;
  if (allEnded) finished = true;
  if (device != nullptr && endTimer != DBL_MAX) {
    const auto alpha = static_cast<uint32_t>(std::min(endTimer * 255 * 0.25, 255.0));
    D3D_ColorFill(nullptr, alpha << 24 | (background & 0xFFFFFF));
  }
  if (skipAllowed && EndRequested()) finished = true;
  return 1;
}

CStaffProcess* BeginStaffRoll(const char* name, bool whiteText) {
  auto* process = new CStaffProcess(whiteText, ReadSkipPermission());
  auto roll = std::make_unique<CStaffRoll>();
  if (!roll->Load(name)) {
    LogPrintf("%s", "staffroll begin error(new CStaffRoll)");
    process->Release();
    return nullptr;
  }
  process->rolls.push_back(std::move(roll));
  return process;
}
