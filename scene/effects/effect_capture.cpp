// The effect view capture; effects read nothing of it yet.
#include "scene/effects/effect_capture.h"

bool CaptureEffectView() { return true; }
