// The launcher's start without its dialog, and the record of the launcher's values.
#pragma once

#include "core/launch_settings.h"

// The launcher's start without its dialog: waits until the packs are mounted and fills the present
// parameters from the stored values. 1, or 2 when there is no 3D object.
int StartWithStoredSettings();
