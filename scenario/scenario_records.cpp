// The module-level records of the scenario engine, each with the defaults of its owning Part.
#include <algorithm>
#include <cstring>
#include <string>

#include "media/input/input.h"
#include "platform/text/sjis_text.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/replay_state.h"
#include "scenario/scenario_state.h"

// Defines the shared records that the scenario code reaches through their extern names, and two
// helpers that compute values at call time. ResetScenario stores WheelResetValue in
// wheelAccumulator.
ScenarioState TheScenarioState;
MessageState TheMessageState;
MessageWindowState TheMessageWindow;
EngineSwitches TheEngineSwitches;
ReplayState TheReplayState;
CaptureState TheCaptureState;

int32_t WheelResetValue() {
  return TheDIApplication != nullptr ? std::max(TheDIApplication->wheelBias, 0) : 0;
}

// The braces zero the record, so a width of 0 leaves the character width to the font mapper.
LOGFONTA MessageFontTemplate(int32_t height) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = ANTIALIASED_QUALITY;
  const std::string face = SjisText("ＭＳ ゴシック");
  // The extra byte copies the terminator; the cap keeps the copy inside lfFaceName.
  std::memcpy(font.lfFaceName, face.c_str(), std::min(face.size() + 1, sizeof(font.lfFaceName)));
  return font;
}
