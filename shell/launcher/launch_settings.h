// The present parameters of the launcher's values, and the launcher's start without its dialog.
#pragma once

#include "core/launch_settings.h"
#include "platform/d3d9/d3d9_types.h"

// The present parameters of these settings on this desktop: back buffer of the resolution, the
// desktop's format in a window and 32 or 16 bits in full screen, the refresh rate only in full
// screen, vertical sync or immediate presentation, automatic D16 depth buffer.
D3DPRESENT_PARAMETERS PresentParametersFor(const LaunchSettingsRecord& settings,
                                           const D3DDISPLAYMODE& desktop);

// The launcher's start without its dialog: waits until the packs are mounted and fills the present
// parameters from the stored values. 1, or 2 when there is no 3D object.
int StartWithStoredSettings();
