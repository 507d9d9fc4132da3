// `D3DObject` animation: starting a set on the free track with a cross-fade, finding sets, their
// periods, and advancing the controller in whole 1/30 s steps plus the remainder.
#include "media/mesh/d3d_object.h"

#include <cmath>

#include "core/log.h"
#include "media/device/d3d_application.h"
#include "platform/text/cp932.h"

namespace {

// Plays a model's animation sets on two controller tracks that take turns. A switch puts the new
// set on the track not in use, either cutting over at once or keying a linear cross-fade, and then
// makes it the current track. The name-based calls turn a name into a set index first. AdvanceTime
// moves the controller on, which is what carries out keyed fades and reaches the callback handler.
// The step is 1/30 s.
constexpr double kStep = 1.0 / 30.0;

const char* ObjectName(const std::string& name) {
  return name.empty() ? "(no name)" : name.c_str();
}

}  // namespace

HRESULT D3DObject::SwitchAnimation(uint32_t index, double fade) {
  if (controller == nullptr) return E_FAIL;
  const double now = controller->GetTime();
  ID3DXAnimationSet* set = nullptr;
  HRESULT hr = controller->GetAnimationSet(index, &set);
  if (FAILED(hr)) return hr;
  const uint32_t oldTrack = currentTrack;
  // Flips between 0 and 1.
  const uint32_t newTrack = currentTrack ^ 1u;
  controller->SetTrackAnimationSet(newTrack, set);
  const double period = set->GetPeriod();
  // The track holds its own reference to the set, so the one from GetAnimationSet is returned
  // here.
  set->Release();
  // Keys left from an earlier fade would act on the reused tracks. A 0.5 s fade begun at 10.0 is
  // due to disable its old track at 10.5; a switch at 10.2 plays the new set on that very track,
  // which would then stop at 10.5.
  controller->UnkeyAllTrackEvents(0);
  controller->UnkeyAllTrackEvents(1);

  if (fade == 0) {
    controller->SetTrackEnable(oldTrack, FALSE);
    controller->SetTrackSpeed(oldTrack, 0.0f);
    controller->SetTrackWeight(oldTrack, 0.0f);
    controller->SetTrackEnable(newTrack, TRUE);
    controller->SetTrackPosition(newTrack, 0.0);
    controller->SetTrackSpeed(newTrack, 1.0f);
    controller->SetTrackWeight(newTrack, 1.0f);
  } else {
    // Keys use the controller's own clock, not the object's time. The old track stays enabled
    // until the fade ends so that it can still blend.
    bool keyed = controller->KeyTrackEnable(oldTrack, FALSE, now + fade) != 0;
    // The call stands before "&& keyed" so that it is made even if an earlier key failed; a handle
    // of 0 means failure.
    keyed =
        controller->KeyTrackSpeed(oldTrack, 0.0f, now, fade, D3DXTRANSITION_LINEAR) != 0 && keyed;
    keyed =
        controller->KeyTrackWeight(oldTrack, 0.0f, now, fade, D3DXTRANSITION_LINEAR) != 0 && keyed;
    controller->SetTrackEnable(newTrack, TRUE);
    controller->SetTrackPosition(newTrack, 0.0);
    keyed =
        controller->KeyTrackSpeed(newTrack, 1.0f, now, fade, D3DXTRANSITION_LINEAR) != 0 && keyed;
    keyed =
        controller->KeyTrackWeight(newTrack, 1.0f, now, fade, D3DXTRANSITION_LINEAR) != 0 && keyed;
    if (!keyed) return E_FAIL;
  }
  currentPeriod = period;
  currentSet = static_cast<int32_t>(index);
  // Counts from the start of this set, while the controller's clock runs on.
  time = 0;
  running[oldTrack] = 0;
  running[newTrack] = 1;
  flags |= kAnimationAssigned;
  currentTrack = newTrack;
  return S_OK;
}

HRESULT D3DObject::SetAnimation(uint32_t index, double fadeSeconds) {
  const HRESULT hr = SwitchAnimation(index, fadeSeconds);
  if (FAILED(hr))
    LogPrintf("%s: %s \"%s:%d\"", "D3DObject::SetAnimation", D3DErrorText(hr), ObjectName(name),
              static_cast<int>(index));
  return hr;
}

HRESULT D3DObject::SetAnimation(const char* setName, double fadeSeconds) {
  // A null name picks set 0; an unknown one fails before any track is touched.
  const int32_t index = setName == nullptr ? 0 : FindAnimationSet(setName);
  HRESULT hr = index < 0 ? E_FAIL : SetAnimation(static_cast<uint32_t>(index), fadeSeconds);
  if (FAILED(hr))
    LogPrintf("%s: %s \"%s:%s\"", "D3DObject::SetAnimation", D3DErrorText(hr), ObjectName(name),
              setName != nullptr ? setName : "(NULL)");
  return hr;
}

int32_t D3DObject::FindAnimationSet(const char* setName) const {
  if (setName == nullptr) return -1;
  for (size_t i = 0; i < setNames.size(); ++i) {
    if (lstrcmpiA(setNames[i].c_str(), setName) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

// Only stops the current track. The current set and period stay, so GetAnimationPeriod can still
// report them.
HRESULT D3DObject::ResetAnimation() {
  const HRESULT hr =
      controller != nullptr ? controller->SetTrackEnable(currentTrack, FALSE) : E_FAIL;
  if (FAILED(hr)) {
    LogMeshFailure("D3DObject::ResetAnimation", hr);
    return hr;
  }
  running[currentTrack] = 0;
  return hr;
}

// A null or unknown name gives the current set's period, while a known set that can't be fetched
// gives -1.
double D3DObject::GetAnimationPeriod(const char* setName) const {
  const int32_t index = FindAnimationSet(setName);
  if (index < 0) return currentPeriod;
  ID3DXAnimationSet* set = nullptr;
  if (controller == nullptr ||
      FAILED(controller->GetAnimationSet(static_cast<uint32_t>(index), &set)) || set == nullptr)
    return -1.0;
  const double period = set->GetPeriod();
  set->Release();
  return period;
}

HRESULT D3DObject::AdvanceTime(double seconds) {
  // An object without animation is no error here: 0 is S_OK.
  if (controller == nullptr) return 0;
  time += seconds;
  const double remainder = std::fmod(seconds, kStep);
  // The whole steps are an exact multiple of the step in theory; rounding keeps 0.05 s from being
  // taken as 0.9999 steps.
  const auto steps = static_cast<int64_t>(std::floor((seconds - remainder) / kStep + 0.5));
  // For 0.08 s the remainder is about 0.0133, so two whole steps run here and the remainder
  // follows. Short steps keep a long frame from crossing many callback keys in one advance.
  for (int64_t i = 0; i < steps; ++i) controller->AdvanceTime(kStep, handler.get());
  controller->AdvanceTime(remainder, handler.get());
  return 0;
}
